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

TEST_F(RestartRace, OverflowDiscsBoundForTheBarNeverLandDuringTheShrink) {
  // A full stack of six cards and a 3-letter word whose every letter is worn
  // out by placing it: three removals empty the board, the first disc deals
  // a card, the other two bounce off the full stack towards the bar.
  game::SaveData d = SettledRun();
  const std::vector<std::u16string> pool = d.availableWords.value_or(std::vector<std::u16string>{});
  std::vector<std::u16string> words;
  for (const auto& w : pool)
    if (words.empty() && w.size() == 3) words.push_back(w);
  for (const auto& w : pool)
    if (words.size() < 6 && w != words.front()) words.push_back(w);
  ASSERT_EQ(words.size(), 6u);
  d.activeCardWords = words;
  d.gridCells.clear();
  for (int i = 0; i < 3; ++i) d.gridCells.push_back({1 + i, 1, words[0][size_t(i)], 2});
  d.barFillIndex = 0;
  OpenWithSave(d);
  Wait(0.5f);
  ASSERT_EQ(cards().Cards().size(), 6u);
  TapCard(0);
  Drag(Row(1, 3));
  StepUntil([&] { return Played("WordCardShake") > 0; }, 3);
  ASSERT_GT(Played("WordCardShake"), 0) << "the stack overflowed";
  Wait(0.5f);  // the restart comes while the discs are about to land
  ASSERT_TRUE(world().tweens().IsTweening(game::GameManager::POPUP_ID))
      << "discs are on their way to the bar";
  const int fill = bar().CurrentFill();
  RestartFromTheMenu();
  game::GameManager* old = game::GameManager::Instance();
  for (int f = 0; f < 120 && game::GameManager::Instance() == old; ++f) {
    Step();
    if (game::GameManager::Instance() != old) break;
    EXPECT_LE(bar().CurrentFill(), fill) << "frame " << f;
  }
  EXPECT_EQ(Played("DiscScore"), 0) << "a disc landed on the bar during the restart";
}

}  // namespace
}  // namespace qs::app::test
