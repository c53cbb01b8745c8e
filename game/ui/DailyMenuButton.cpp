#include "game/ui/DailyMenuButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/daily/DailyChallenge.h"
#include "game/save/SaveManager.h"
#include "game/ui/DailyHud.h"

namespace qs::game {

void DailyMenuButton::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f("dailyText", dailyText)("endlessText", endlessText);
}

bool DailyMenuButton::CanPress() const { return MenuPressCounts(); }

void DailyMenuButton::Start() {
  // The label says where the button leads from here.
  for (TextLabel* l : gameObject().GetComponentsInChildren<TextLabel>(true))
    l->SetText(DailyChallenge::Active() ? endlessText : dailyText);
}

void DailyMenuButton::RunAction() {
  // The run on this board is only in memory until a pause: write it to its
  // slot before the scene goes.
  SaveManager::FlushToDisk();
  if (DailyChallenge::Active())
    DailyChallenge::Leave();
  else
    DailyChallenge::Enter();
  world().LoadScene(world().ActiveSceneName());
}

void RegisterDailyComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<DailyMenuButton>("DailyMenuButton");
  RegisterDailyHud();
}

}  // namespace qs::game
