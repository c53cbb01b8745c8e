// The restart shrink abandons the run it animates away: an end-of-run check
// pending when it starts never judges or saves that run, and points still in
// the air never land. Played on the shipped scene, restarting the way the
// menu's restart button does (save dropped, then the shrink).
#include "EndlessPlay.h"
#include "engine/tween/Tween.h"

namespace qs::app::test {
namespace {

class RestartRace : public EndlessPlay {
 protected:
  void RestartFromTheMenu() {
    game::SaveManager::ClearSnapshot();
    game::SaveManager::Delete();
    gm().RestartCurrentSceneWithBoardShrink(0.35f);
  }
  void StepUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int f = 0; f < int(maxSeconds * 60) && !done(); ++f) Step();
  }
  // Steps until a new board controller has taken over; false if none did.
  bool StepUntilReloaded(float maxSeconds) {
    game::GameManager* old = game::GameManager::Instance();
    for (int f = 0; f < int(maxSeconds * 60); ++f) {
      Step();
      if (game::GameManager::Instance() != old) return true;
    }
    return false;
  }
};

TEST_F(RestartRace, ACheckPendingWhenTheShrinkStartsNeverSavesTheAbandonedRun) {
  Open();
  Wait(2.5f);
  const std::string word = CardWord(0);
  TapCard(0);
  Drag(Row(1, word.size()));
  // The used card's removal asks for a check while the bar still moves.
  StepUntil([&] { return gm().IsStateCheckPending(); }, 2);
  ASSERT_TRUE(gm().IsStateCheckPending());
  RestartFromTheMenu();
  Step();
  EXPECT_FALSE(gm().IsStateCheckPending());
  EXPECT_FALSE(world().tweens().IsTweening(game::GameManager::POPUP_ID))
      << "no point lands during the shrink";
  ASSERT_TRUE(StepUntilReloaded(2));
  // Sent to the background at once, the new run has nothing of the old one to write.
  world().SendApplicationPause(true);
  Step();
  EXPECT_FALSE(std::filesystem::exists(game::SaveManager::FilePath()));
  EXPECT_EQ(Played("GameOver"), 0);
}

TEST_F(RestartRace, ABoardThatWouldBeLostIsNotJudgedDuringTheShrink) {
  // A stored run with a second card longer than the board has cells: once
  // the first is placed, no card fits and the next settled check loses.
  game::SaveData d = SettledRun();
  const std::u16string word = d.activeCardWords->at(0);
  d.activeCardWords = std::vector<std::u16string>{word, std::u16string(17, u'Q')};
  OpenWithSave(d);
  Wait(0.5f);
  ASSERT_EQ(cards().Cards().size(), 2u);
  TapCard(0);
  Drag(Row(1, word.size()));
  StepUntil([&] { return gm().IsStateCheckPending(); }, 2);
  ASSERT_TRUE(gm().IsStateCheckPending());
  RestartFromTheMenu();
  ASSERT_TRUE(StepUntilReloaded(2));
  EXPECT_EQ(Played("GameOver"), 0) << "the abandoned run was judged";
  EXPECT_FALSE(gm().IsGameFinished());
}

}  // namespace
}  // namespace qs::app::test
