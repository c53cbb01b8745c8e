// The progress bar beside a board controller (and a letter supply, whose
// growth shows when the bar has levelled up): fill order, filling, the
// level-up with its pause, wave and activation, emptying and restoring.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/Tween.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/progress/BarManager.h"
#include "game/words/LetterPicker.h"

namespace qs::game {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kThin = 0.05f, kWidth = 0.5f;

struct Segment {
  Vec3 pos;
  bool active = true;
  bool shape = true;  // carries a rounded rectangle
};

std::vector<Segment> Row(int n) {
  std::vector<Segment> out;
  for (int i = 0; i < n; ++i) out.push_back({{0.6f * float(i), 0, 0}});
  return out;
}

class BarScene {
 public:
  // lockedTile: a locked cell with its indicator is left on the board.
  explicit BarScene(const std::vector<Segment>& layout, bool endless = true, bool lockedTile = false,
                    bool withBoard = true) {
    RegisterEngineComponents();
    world.time().SetFixedStep(kDt);
    world.BeginCreationBatch();
    if (withBoard) {
      gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
      gm->endlessMode = endless;
      lp = world.CreateObject("LetterPicker")->AddComponent<LetterPicker>();
      lp->dictionaryFile = std::string(QS_FIXTURES_DIR) + "/cards/words.txt";
      lp->letterBankString = "ABCDE";
      lp->debugLogState = false;
      if (lockedTile) world.CreateObject("Indicator")->AddComponent<ActivationIndicator>();
    }
    GameObject* barObj = world.CreateObject("Bar");
    barObj->SetLocalPosition({-2, 6, 0});
    for (size_t i = 0; i < layout.size(); ++i) {
      GameObject* seg = world.CreateObject("Segment" + std::to_string(i), barObj);
      seg->SetLocalPosition(layout[i].pos);
      seg->SetActive(layout[i].active);
      if (!layout[i].shape) continue;
      auto* r = seg->AddComponent<RoundedRect>();
      r->width = kWidth + 0.1f * float(i);  // the first segment in fill order sets the full thickness
      r->height = kWidth;
      r->thickness = kThin + 0.01f * float(i);
    }
    bar = barObj->AddComponent<BarManager>();
    world.EndCreationBatch();
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(std::ceil(s / kDt)) + 1); }
  std::vector<float> Thicknesses() const {
    std::vector<float> out;
    for (auto& s : bar->segments) out.push_back(s->thickness);
    return out;
  }
  // Full or empty, segment by segment, in fill order.
  std::vector<bool> Filled() const {
    std::vector<bool> out;
    for (float t : Thicknesses()) out.push_back(std::fabs(t - bar->fullThickness) < 1e-4f);
    return out;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (auto& s : bar->segments) out.push_back(s->gameObject().name());
    return out;
  }
  float WordGrowth() const { return lp->RuntimeMaxWordLength(); }
  Vec3 RootScale() const { return bar->gameObject().LocalScale(); }

  World world;
  GameManager* gm = nullptr;
  LetterPicker* lp = nullptr;
  BarManager* bar = nullptr;
};

std::vector<bool> FirstFilled(int n, int filled) {
  std::vector<bool> v(size_t(n), false);
  for (int i = 0; i < filled && i < n; ++i) v[size_t(i)] = true;
  return v;
}

TEST(Bar, SegmentsFillRowsFromTheTopAndLeftToRightWithinARow) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<Segment> layout;
    Names order;
  };
  for (const Case& c : {
           Case{"a row", {{{1.2f, 0, 0}}, {{0, 0, 0}}, {{0.6f, 0, 0}}}, {"Segment1", "Segment2", "Segment0"}},
           Case{"a column",
                {{{0, 0, 0}}, {{0, 1.2f, 0}}, {{0, 0.6f, 0}}},
                {"Segment1", "Segment2", "Segment0"}},
           Case{"a row with heights 0.0005 apart",
                {{{0.6f, 0.0005f, 0}}, {{0, 0, 0}}, {{1.2f, -0.0005f, 0}}},
                {"Segment1", "Segment0", "Segment2"}},
           Case{"two rows",
                {{{0.6f, 0, 0}}, {{0, 0, 0}}, {{0.6f, 1, 0}}, {{0, 1, 0}}},
                {"Segment3", "Segment2", "Segment1", "Segment0"}},
           Case{"inactive and shapeless children are no segments",
                {{{0, 0, 0}}, {{0.6f, 0, 0}, false}, {{1.2f, 0, 0}, true, false}, {{1.8f, 0, 0}}},
                {"Segment0", "Segment3"}},
       }) {
    SCOPED_TRACE(c.name);
    BarScene sc(c.layout);
    EXPECT_EQ(sc.Order(), c.order);
    const RoundedRect& first = *sc.bar->segments.front();
    EXPECT_FLOAT_EQ(sc.bar->startThickness, first.thickness);
    EXPECT_FLOAT_EQ(sc.bar->fullThickness, 0.51f * first.width);
  }
}

TEST(Bar, EachPointFillsTheNextSegmentAndBumpsIt) {
  BarScene sc(Row(4));
  const float start = sc.bar->startThickness;
  for (float t : sc.Thicknesses())
    EXPECT_FLOAT_EQ(t, start) << "empty segments all share the start thickness";
  sc.bar->AddPoints(1);
  EXPECT_EQ(sc.bar->nextFillIndex, 1);
  sc.Step(3);
  EXPECT_GT(sc.bar->segments[0]->gameObject().LocalScale().x, 1.01f) << "bumping";
  sc.Wait(std::max(sc.bar->fillDur, sc.bar->bounceDur));
  EXPECT_EQ(sc.Filled(), FirstFilled(4, 1));
  EXPECT_EQ(sc.bar->segments[0]->gameObject().LocalScale(), (Vec3{1, 1, 1}));
  sc.bar->AddPoints(2);
  sc.Wait(sc.bar->fillDur);
  EXPECT_EQ(sc.Filled(), FirstFilled(4, 3));
  EXPECT_FALSE(sc.bar->IsClearPending());
  EXPECT_FALSE(sc.gm->IsLevelUpPause());
}

TEST(Bar, AFullBarLevelsUpOnceDropsTheSurplusAndEndsInActivationOrAnEmptyBar) {
  struct Case {
    const char* name;
    bool endless;
    bool lockedTile;
    bool asksForATile;
  };
  for (const Case& c :
       {Case{"endless mode, nothing left to unlock", true, false, false},
        Case{"endless mode, a locked tile left", true, true, true}, Case{"level mode", false, true, true}}) {
    SCOPED_TRACE(c.name);
    BarScene sc(Row(10), c.endless, c.lockedTile);
    const float growth = sc.WordGrowth();
    sc.bar->RestoreFill(8, false);
    sc.bar->AddPoints(3);
    EXPECT_EQ(sc.bar->nextFillIndex, 10);
    EXPECT_TRUE(sc.bar->IsClearPending());
    EXPECT_TRUE(sc.gm->IsLevelUpPause());
    EXPECT_TRUE(sc.world.tweens().IsTweening(BarManager::WAVE_ID));

    // The wave: waveDelay x 9 + waveSegmentDur = 0.355 s; the letters grow when it ends.
    sc.Wait(0.3f);
    EXPECT_FLOAT_EQ(sc.WordGrowth(), growth) << "still waving";
    sc.Wait(0.1f);
    EXPECT_FLOAT_EQ(sc.WordGrowth(), growth + sc.lp->maxWordLengthDeltaPerLevel) << "the supply grew once";
    EXPECT_EQ(sc.gm->IsInActivationMode(), c.asksForATile);
    if (c.asksForATile) {
      EXPECT_TRUE(sc.bar->IsClearPending()) << "the bar waits for the board to end the pause";
      EXPECT_TRUE(sc.world.tweens().IsTweening(BarManager::PULSE_LOOP_ID));
      sc.gm->ExitActivationMode();
      sc.gm->EndLevelUpPause();
    }
    EXPECT_FALSE(sc.gm->IsLevelUpPause());
    EXPECT_FALSE(sc.bar->IsClearPending());
    EXPECT_EQ(sc.bar->nextFillIndex, 0) << "the third point was dropped";
    EXPECT_FALSE(sc.world.tweens().IsTweening(BarManager::PULSE_LOOP_ID));
    sc.Wait(sc.bar->clearDur);
    EXPECT_EQ(sc.Filled(), FirstFilled(10, 0));
    for (float t : sc.Thicknesses()) EXPECT_NEAR(t, sc.bar->startThickness, 1e-5f);
    EXPECT_EQ(sc.RootScale(), (Vec3{1, 1, 1}));
  }
}

TEST(Bar, PointsLandingOnAFullBarStartNoSecondLevelUp) {
  BarScene sc(Row(5), /*endless=*/true, /*lockedTile=*/true);
  const float growth = sc.WordGrowth();
  sc.bar->AddPoints(5);
  sc.Wait(0.5f);
  ASSERT_TRUE(sc.gm->IsInActivationMode());
  sc.bar->AddPoints(2);  // e.g. a disc that was not held back by the pause
  sc.Wait(0.5f);
  EXPECT_FLOAT_EQ(sc.WordGrowth(), growth + sc.lp->maxWordLengthDeltaPerLevel);
  EXPECT_EQ(sc.bar->nextFillIndex, 5);
  EXPECT_FALSE(sc.world.tweens().IsTweening(BarManager::WAVE_ID));
  sc.gm->ExitActivationMode();
  sc.gm->EndLevelUpPause();
  EXPECT_EQ(sc.bar->nextFillIndex, 0);
}

TEST(Bar, ClearIfPendingEmptiesOnlyAFullBar) {
  BarScene sc(Row(4));
  sc.bar->RestoreFill(2, false);
  sc.bar->ClearIfPending();
  EXPECT_EQ(sc.bar->nextFillIndex, 2);
  EXPECT_EQ(sc.Filled(), FirstFilled(4, 2));
  sc.bar->RestoreFill(4, true);
  sc.bar->ClearIfPending();
  EXPECT_EQ(sc.bar->nextFillIndex, 0);
  EXPECT_FALSE(sc.bar->IsClearPending());
  sc.Wait(sc.bar->clearDur);
  EXPECT_EQ(sc.Filled(), FirstFilled(4, 0));
}

TEST(Bar, RestoreFillClampsAndDrawsTheFillAtOnce) {
  struct Case {
    int fill;
    bool pending;
    int expected;
  };
  for (const Case& c : {Case{12, false, 10}, Case{-3, false, 0}, Case{4, true, 4}, Case{10, true, 10}}) {
    SCOPED_TRACE(std::to_string(c.fill));
    BarScene sc(Row(10));
    sc.bar->RestoreFill(c.fill, c.pending);
    EXPECT_EQ(sc.bar->nextFillIndex, c.expected);
    EXPECT_EQ(sc.bar->IsClearPending(), c.pending);
    EXPECT_EQ(sc.Filled(), FirstFilled(10, c.expected));
    EXPECT_FALSE(sc.gm->IsLevelUpPause()) << "a restore starts no level-up";
  }
}

TEST(Bar, SegmentCentresClampTheIndex) {
  BarScene sc(Row(5));
  for (auto [i, k] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {3, 3}, {4, 4}, {99, 4}})
    EXPECT_EQ(sc.bar->GetSegmentCenterWS(i), sc.bar->segments[size_t(k)]->gameObject().Position()) << i;
}

TEST(Bar, TheRestartResetReportsWhetherAnythingVisiblyChanges) {
  {
    BarScene sc(Row(4));
    EXPECT_FALSE(sc.bar->AnimateFillResetForRestart(0.3f, Ease::InQuad)) << "already empty";
  }
  BarScene sc(Row(4));
  sc.bar->AddPoints(1);
  sc.Wait(0.3f);
  EXPECT_TRUE(sc.bar->AnimateFillResetForRestart(0.3f, Ease::InQuad));
  EXPECT_EQ(sc.bar->nextFillIndex, 0);
  sc.Wait(0.3f);
  EXPECT_EQ(sc.Filled(), FirstFilled(4, 0));
}

TEST(Bar, ThePulseLoopScalesTheBarUntilStopped) {
  BarScene sc(Row(3));
  sc.bar->StartPulseLoop();
  sc.Step(5);
  EXPECT_GT(sc.RootScale().x, 1.01f);
  sc.bar->StopPulseLoop();
  EXPECT_EQ(sc.RootScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(sc.world.tweens().IsTweening(BarManager::PULSE_LOOP_ID));
}

TEST(Bar, WithoutABoardControllerTheBarSaysSoAndStaysOff) {
  LogCapture log;
  BarScene sc(Row(3), true, false, /*withBoard=*/false);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "BarManager: Nie można znaleźć instancji GameManager.Instance! Wyłączam komponent "
                           "BarManager."));
  EXPECT_FALSE(sc.bar->enabled());
  sc.bar->AddPoints(2);
  EXPECT_EQ(sc.bar->nextFillIndex, 0);
}

}  // namespace
}  // namespace qs::game
