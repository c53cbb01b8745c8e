// Plays the endless game by itself for a few thousand frames and checks the
// game's invariants after every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/GameManager.h"
#include "game/progress/BarManager.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::app {
namespace {

TEST(AutoplaySoak, EndlessRunKeepsItsInvariants) {
  LogCapture log;
  HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 11, "quillsong-soak-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  World& world = game.world;
  Autoplay player(MakeScriptHooks(&game.platform), 5);
  int maxTweens = 0;
  for (int frame = 0; frame < 4000; ++frame) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_TRUE(gm);
    for (const auto& [cell, ci] : gm->Grid()) {
      // A letter at its third use is shrinking away; it never goes further.
      ASSERT_TRUE(ci.overlap >= 1 && ci.overlap <= 3) << "frame " << frame;
      if (ci.overlap == 3) {
        ASSERT_TRUE(world.tweens().IsTweeningTarget(ci.go.get())) << "frame " << frame;
      }
      ASSERT_TRUE(gm->IsCellAllowed(cell));
    }
    game::WordSelector* ws = game::WordSelector::Instance();
    ASSERT_TRUE(ws);
    ASSERT_LE(int(ws->Cards().size()), ws->maxActiveWords) << "frame " << frame;
    std::set<std::u16string> words;
    for (auto* c : ws->Cards()) words.insert(c->Word());
    ASSERT_EQ(words.size(), ws->Cards().size()) << "duplicate card words at frame " << frame;
    if (game::BarManager* bar = gm->BarMgr()) {
      ASSERT_GE(bar->CurrentFill(), 0);
      ASSERT_LE(bar->CurrentFill(), bar->SegmentCount());
    }
    maxTweens = std::max(maxTweens, world.tweens().ActiveCount());
    ASSERT_LT(world.tweens().ActiveCount(), 400) << "tweens pile up at frame " << frame;
  }
  EXPECT_GT(player.MovesMade(), 20) << "the autoplayer should really play";
  for (auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace qs::app
