#include "game/levels/EndGamePanelOpener.h"

#include "game/board/GameManager.h"
#include "game/levels/EndGamePanel.h"

namespace qs::game {

void EndGamePanelOpener::ReadFields(FieldReader& f) { f.ComponentRef("panel", panel); }

void EndGamePanelOpener::Update() {
  EndGamePanel* p = panel.get();
  if (!p || p->shown) return;
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->EndlessMode() && gm->IsGameOverStateActive()) p->Show();
}

}  // namespace qs::game
