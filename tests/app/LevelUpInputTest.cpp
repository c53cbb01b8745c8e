// A full bar takes the board away from the player for one tile: a draw held
// into it is cancelled, one full bar unlocks exactly one tile however fast
// the markers are tapped, and a full bar restored from a save ends like a
// live one. Played on the shipped scene through pointer input, from stored runs.
#include <optional>

#include "EndlessPlay.h"

namespace qs::app::test {
namespace {

class LevelUpInput : public EndlessPlay {
 protected:
  // A stored run whose cards are three 3-letter words and whose bar is
  // three points short of full: placing the first card fills it.
  void OpenOneWordShortOfALevelUp() {
    game::SaveData d = SettledRun();
    std::vector<std::u16string> three;
    for (const auto& w : d.availableWords.value_or(std::vector<std::u16string>{}))
      if (w.size() == 3 && three.size() < 3) three.push_back(w);
    ASSERT_EQ(three.size(), 3u);
    d.activeCardWords = three;
    d.barFillIndex = 7;
    d.barClearPending = false;
    OpenWithSave(d);
    Wait(0.5f);
    ASSERT_EQ(cards().Cards().size(), 3u);
    ASSERT_EQ(bar().CurrentFill(), 7);
  }
  void WaitFor(const std::function<bool()>& done, float maxSeconds) {
    for (int f = 0; f < int(maxSeconds * 60) && !done(); ++f) Step();
  }
  int LiveCount(const std::vector<Ref<GameObject>>& objects) {
    int n = 0;
    for (const auto& o : objects) n += o ? 1 : 0;
    return n;
  }
};

TEST_F(LevelUpInput, ADrawHeldIntoTheLevelUpIsCancelledAndNeverCommitsAnotherCard) {
  OpenOneWordShortOfALevelUp();
  TapCard(0);
  Drag(Row(1, 3));  // the bar's last three points are on their way
  ASSERT_EQ(gm().Grid().size(), 3u);
  Wait(0.1f);
  // A second word is drawn along the third row and held there while the bar fills.
  TapCard(0);
  const std::string held = game::ToUtf8(*gm().CurrentWord());
  Press({1, 3});
  MoveTo({2, 3});
  MoveTo({3, 3});
  ASSERT_TRUE(gm().IsDrawing());
  ASSERT_EQ(gm().CurrentPathLength(), 3);
  const int cancelsBefore = Played("LetterPreviewCancel");
  WaitFor([&] { return gm().IsLevelUpPause(); }, 3);
  ASSERT_TRUE(gm().IsLevelUpPause());
  EXPECT_FALSE(gm().IsDrawing()) << "the pause takes the board away";
  EXPECT_EQ(LiveCount(gm().PreviewLetters()), 0);
  Step(2);
  EXPECT_GT(Played("LetterPreviewCancel"), cancelsBefore);
  WaitFor([&] { return gm().IsInActivationMode(); }, 3);
  ASSERT_TRUE(gm().IsInActivationMode());
  Release();

  Tap({0, 3});  // the tile
  WaitFor([&] { return !gm().IsInActivationMode(); }, 2);
  ASSERT_FALSE(gm().IsInActivationMode());
  // Another card, tapped and released: nothing may be written along the old path.
  const int other = CardWord(0) == held ? 1 : 0;
  TapCard(other);
  Wait(1.5f);
  for (const Cell c : Row(3, 3)) EXPECT_EQ(LetterAt(c), '.') << c.x << "," << c.y;
  EXPECT_EQ(gm().Grid().size(), 3u);
  EXPECT_EQ(cards().Cards().size(), 2u) << "no card was used up";
}

TEST_F(LevelUpInput, OneFullBarUnlocksOneTileHoweverQuicklyTheMarkersAreTapped) {
  OpenOneWordShortOfALevelUp();
  const int tilesBefore = gm().CountUnlockedTiles();
  TapCard(0);
  Drag(Row(1, 3));
  WaitFor([&] { return gm().IsInActivationMode(); }, 3);
  ASSERT_TRUE(gm().IsInActivationMode());
  // Three markers in quick succession, all while the first tile grows.
  Tap({0, 1});
  Tap({0, 2});
  Tap({5, 2});
  Wait(1);
  EXPECT_EQ(gm().CountUnlockedTiles(), tilesBefore + 1);
  EXPECT_EQ(gm().ExpandedCells().size(), 1u);
  EXPECT_TRUE(gm().ExpandedCells().count({0, 1}));
  EXPECT_FALSE(gm().IsInActivationMode());
  EXPECT_EQ(bar().CurrentFill(), 0);
}

TEST_F(LevelUpInput, ARestoredFullBarEmptiesAfterItsTileAndTheNextPointsCount) {
  game::SaveData d = SettledRun();
  d.barFillIndex = 10;
  d.barClearPending = true;
  OpenWithSave(d);
  Wait(1);
  ASSERT_TRUE(gm().IsInActivationMode()) << "the stored level-up asks for its tile";
  const int tilesBefore = gm().CountUnlockedTiles();
  Tap({0, 2});
  Wait(1);
  EXPECT_EQ(gm().CountUnlockedTiles(), tilesBefore + 1);
  EXPECT_FALSE(gm().IsInActivationMode());
  EXPECT_FALSE(gm().IsLevelUpPause());
  EXPECT_FALSE(bar().IsClearPending());
  EXPECT_EQ(bar().CurrentFill(), 0);

  const std::string word = CardWord(0);
  TapCard(0);
  Drag(Row(1, word.size()));
  Wait(2);
  EXPECT_EQ(bar().CurrentFill(), int(word.size())) << "points land on the emptied bar";
  ASSERT_TRUE(game::SaveManager::HasPendingSnapshot());
  EXPECT_FALSE(game::SaveManager::PendingSnapshot()->barClearPending)
      << "a later resume asks for no further tile";
}

}  // namespace
}  // namespace qs::app::test
