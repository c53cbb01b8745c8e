#pragma once
// Shows the build's version (game/startup/BuildVersion.h) in its object's
// text label, so a player can read it off the menu when reporting a bug.
// `prefix` goes before it ("Quillsong " by default).

#include <string>

#include "engine/core/Component.h"

namespace qs::game {

class VersionLabel : public Component {
 public:
  const char* TypeName() const override { return "VersionLabel"; }
  std::string prefix = "Quillsong ";
  void Awake() override;
};

}  // namespace qs::game
