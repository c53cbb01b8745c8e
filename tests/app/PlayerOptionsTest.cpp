// The options for every player, on the shipped board: they apply at once,
// to what is already on screen as much as to what comes later.
#include <cmath>

#include "engine/render/TextLabel.h"
#include "engine/tween/TweenManager.h"
#include "game/board/LetterMarks.h"
#include "game/board/LetterVisuals.h"
#include "game/options/PlayerOptions.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/StatisticsPanel.h"
#include "tests/app/EndlessPlay.h"

namespace qs::app::test {
namespace {

using game::LetterMark;
using game::PlayerOption;
using game::PlayerOptions;

class Options : public EndlessPlay {
 protected:
  GameObject& LetterObject(Cell c) { return *gm().Grid().at(c).go.get(); }
  float LetterSize(Cell c) { return gm().Grid().at(c).letterLabel->style.fontSize; }
  void Set(PlayerOption o, bool on) { PlayerOptions::Set(world(), o, on); }
  void TapScreen(Vec2 p) {
    world().input().InjectPointerMove(p);
    world().input().InjectPointerDown(p);
    Step();
    world().input().InjectPointerUp(p);
    Step();
  }
};

// A stored run puts a crossed Q (used by two words) at (1, 1) and a plain Q
// at (2, 1): no card of any bank starts with Q, so a card drawn up from (1, 1)
// is a word that does not fit there.
TEST_F(Options, HighContrastMarksCrossedLettersAndMisfitsByShape) {
  game::SaveData d = SettledRun();
  d.gridCells = {{1, 1, u'Q', 2}, {2, 1, u'Q', 1}};
  OpenWithSave(d);
  Wait(2.5f);
  ASSERT_EQ(gm().Grid().at({1, 1}).overlap, 2);
  EXPECT_FALSE(game::LetterMarkShown(LetterObject({1, 1}), LetterMark::CrossedRing))
      << "colour only, by default";

  Set(PlayerOption::HighContrast, true);
  EXPECT_TRUE(game::LetterMarkShown(LetterObject({1, 1}), LetterMark::CrossedRing)) << "at once";
  EXPECT_FALSE(game::LetterMarkShown(LetterObject({2, 1}), LetterMark::CrossedRing));

  TapCard(0);
  Press({1, 1});
  MoveTo({1, 2});
  ASSERT_EQ(gm().PreviewLetters().size(), 2u);
  for (const Ref<GameObject>& p : gm().PreviewLetters())
    EXPECT_TRUE(game::LetterMarkShown(*p.get(), LetterMark::MismatchSlash));
  Set(PlayerOption::HighContrast, false);
  for (const Ref<GameObject>& p : gm().PreviewLetters())
    EXPECT_FALSE(game::LetterMarkShown(*p.get(), LetterMark::MismatchSlash));
  EXPECT_FALSE(game::LetterMarkShown(LetterObject({1, 1}), LetterMark::CrossedRing));
  Release();
}

TEST_F(Options, LargerTextGrowsCardsAndLettersAtOnceAndBack) {
  game::SaveData d = SettledRun();
  d.gridCells = {{1, 4, u'Q', 1}};
  OpenWithSave(d);
  Wait(2.5f);
  const float letter = LetterSize({1, 4});
  auto cardSize = [&] { return cards().Cards().front()->textMesh->style.fontSize; };
  const float card = cardSize();

  Set(PlayerOption::LargerText, true);
  EXPECT_FLOAT_EQ(LetterSize({1, 4}), letter * PlayerOptions::kLargerTextScale);
  EXPECT_FLOAT_EQ(cardSize(), card * PlayerOptions::kLargerTextScale);
  const size_t n = CardWord(0).size();
  TapCard(0);
  Drag(Row(1, n));
  Wait(2.5f);
  EXPECT_FLOAT_EQ(LetterSize({1, 1}), letter * PlayerOptions::kLargerTextScale) << "new letters too";
  EXPECT_FLOAT_EQ(cardSize(), card * PlayerOptions::kLargerTextScale) << "and newly dealt cards";

  Set(PlayerOption::LargerText, false);
  EXPECT_FLOAT_EQ(LetterSize({1, 1}), letter);
  EXPECT_FLOAT_EQ(cardSize(), card);
}

// The cards over the menu: they open from their buttons, the switches work
// while the options card is up, and only a tap outside it closes it; any tap
// closes the statistics card; the menu closing takes either with it.
TEST_F(Options, TheMenuCardsOpenFromTheirButtonsAndCloseAsTheySay) {
  Open();
  Wait(2.5f);
  OpenMenu();
  auto* options = game::OptionsPanel::Instance();
  auto* stats = game::StatisticsPanel::Instance();
  ASSERT_TRUE(options && stats);

  PressObject("OptionsButton");
  Wait(0.5f);
  ASSERT_TRUE(options->IsOpen());
  PressObject("LargerTextSwitch");
  Wait(0.5f);
  EXPECT_TRUE(PlayerOptions::Get(PlayerOption::LargerText));
  EXPECT_TRUE(options->IsOpen()) << "a switch is not a tap outside";
  PressObject("Card");
  Wait(0.3f);
  EXPECT_TRUE(options->IsOpen());
  PressObject("OptionsButton");  // a menu button outside the card, under the backdrop: closes the card only
  Wait(1);
  EXPECT_FALSE(options->IsOpen()) << "the press went to the backdrop, not to the button under it";

  PressObject("StatisticsButton");
  Wait(0.5f);
  ASSERT_TRUE(stats->IsOpen());
  EXPECT_NE(game::StatisticsPanel::Lines().find("Runs played"), std::string::npos);
  TapScreen({270, 900});
  Wait(0.3f);
  EXPECT_FALSE(stats->IsOpen());
  EXPECT_TRUE(BuildStateDump(world())["ui"]["menuOpen"]) << "closing the card leaves the menu open";

  PressObject("StatisticsButton");
  Wait(0.5f);
  OpenMenu();  // the toggle closes the menu, and the card goes with it
  EXPECT_FALSE(stats->IsOpen());
}

TEST_F(Options, ReducedMotionReachesTheTweensAndIsKeptAcrossStarts) {
  Open();
  Wait(2.5f);
  Set(PlayerOption::ReducedMotion, true);
  EXPECT_TRUE(world().tweens().ReducedMotion());
  Reload();  // the next scene start reads it back
  EXPECT_TRUE(world().tweens().ReducedMotion());
  EXPECT_TRUE(BuildStateDump(world())["ui"]["options"]["reducedMotion"]);
  Set(PlayerOption::ReducedMotion, false);
  EXPECT_FALSE(world().tweens().ReducedMotion());
}

}  // namespace
}  // namespace qs::app::test
