#include "game/levels/LevelMenuButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/levels/EndGamePanel.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/levels/UIManager.h"

namespace qs::game {

void LevelMenuButton::ReadFields(FieldReader& f) {
  f.Enum("action", action,
         {{"NextLevel", LevelMenuAction::NextLevel},
          {"PreviousLevel", LevelMenuAction::PreviousLevel},
          {"LoadScene", LevelMenuAction::LoadScene},
          {"ReloadLevel", LevelMenuAction::ReloadLevel},
          {"PlayAgain", LevelMenuAction::PlayAgain}});
  f("sceneName", sceneName);
}

void LevelMenuButton::Awake() {
  Button* b = gameObject().GetComponent<Button>();
  if (!b) return;
  button_ = b->RefTo<Button>();
  Ref<LevelMenuButton> self = RefTo<LevelMenuButton>();
  listener_ = b->onClick.AddListener([self] {
    if (LevelMenuButton* m = self.get()) m->Perform();
  });
}

void LevelMenuButton::OnDestroy() {
  if (Button* b = button_.get(); b && listener_) b->onClick.RemoveListener(listener_);
}

void LevelMenuButton::OnPointerClick() {
  // A screen button reports its own clicks; this is for world objects.
  if (!button_) Perform();
}

void LevelMenuButton::Perform() {
  switch (action) {
    case LevelMenuAction::NextLevel:
      if (ScreenOverlayFader* f = ScreenOverlayFader::Instance()) f->RequestNextLevelTick();
      break;
    case LevelMenuAction::PreviousLevel:
      if (ScreenOverlayFader* f = ScreenOverlayFader::Instance()) f->RequestPreviousLevelTick();
      break;
    case LevelMenuAction::ReloadLevel:
      if (LevelManager* lm = LevelManager::Instance()) {
        if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
        lm->RestartCurrentLevel();
      }
      break;
    case LevelMenuAction::PlayAgain:
      if (EndGamePanel* p = gameObject().GetComponentInParent<EndGamePanel>(true)) p->PlayAgain();
      break;
    case LevelMenuAction::LoadScene: {
      if (sceneName.empty()) {
        Log::Warning("[LevelMenuButton] No scene named for '" + gameObject().name() + "'.");
        break;
      }
      World* w = &world();
      const std::string name = sceneName;
      if (ScreenOverlayFader* f = ScreenOverlayFader::Instance()) {
        if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
        f->StartSimpleFadeAndLoad([w, name] { w->LoadScene(name); });
      } else {
        w->LoadScene(name);
      }
      break;
    }
  }
}

}  // namespace qs::game
