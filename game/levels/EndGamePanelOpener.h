#pragma once
// Scene wiring for the level mode's end panel: once a lost level reaches its
// game-over state (the crosses have appeared), the panel drops in with its
// "Out of moves" header; the tap that follows restarts the level.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs::game {

class EndGamePanel;

class EndGamePanelOpener : public Component {
 public:
  const char* TypeName() const override { return "EndGamePanelOpener"; }
  void ReadFields(FieldReader& f);

  Ref<EndGamePanel> panel;

  void Update() override;
};

}  // namespace qs::game
