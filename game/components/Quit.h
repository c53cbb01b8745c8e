#pragma once
// Quits the application from a menu button.

#include "engine/core/Component.h"

namespace qs::game {

class Quit : public Component {
 public:
  const char* TypeName() const override { return "Quit"; }
  void quitToggle();  // NOLINT(readability-identifier-naming): the scenes wire this name
};

}  // namespace qs::game
