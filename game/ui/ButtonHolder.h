#pragma once
// Marks the object the word cards are stacked under. It has no behaviour of
// its own: the card queue finds it in the scene and parents every card to it,
// and its direct children offer the spawn point new cards drop from.

#include "engine/core/Component.h"

namespace qs::game {

class ButtonHolder : public Component {
 public:
  const char* TypeName() const override { return "ButtonHolder"; }
};

}  // namespace qs::game
