#include "game/options/PlayerOptions.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/board/GameManager.h"
#include "game/ui/StatisticsPanel.h"
#include "game/words/WordCard.h"

namespace qs::game {

namespace {
const char* KeyOf(PlayerOption o) {
  switch (o) {
    case PlayerOption::HighContrast:
      return PlayerOptions::kHighContrastKey;
    case PlayerOption::ReducedMotion:
      return PlayerOptions::kReducedMotionKey;
    case PlayerOption::LargerText:
      break;
  }
  return PlayerOptions::kLargerTextKey;
}
}  // namespace

bool PlayerOptions::Get(PlayerOption o) { return Settings().GetInt(KeyOf(o), 0) == 1; }

void PlayerOptions::Set(World& world, PlayerOption o, bool on) {
  if (Get(o) == on) return;
  Settings().SetInt(KeyOf(o), on ? 1 : 0);
  Settings().Save();
  ApplyAll(world);
}

void PlayerOptions::ApplyAll(World& world) {
  world.tweens().SetReducedMotion(ReducedMotion());
  if (GameManager* gm = GameManager::Instance()) gm->ApplyPlayerOptions();
  for (WordCard* card : world.FindObjectsOfType<WordCard>()) card->ApplyTextScale(TextScale());
}

}  // namespace qs::game
