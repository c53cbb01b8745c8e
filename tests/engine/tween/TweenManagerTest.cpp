#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace qs;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  TweenManager mgr;
  float value = 0;
  std::vector<std::string> events;

  Tween ValueTo(float end, float duration) {
    return mgr.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // Records every callback of t under `name`.
  Tween Record(Tween t, const std::string& name) {
    return t.OnStart([this, name] { events.push_back(name + ":start"); })
        .OnUpdate([this, name] { events.push_back(name + ":update"); })
        .OnStepComplete([this, name] { events.push_back(name + ":step"); })
        .OnComplete([this, name] { events.push_back(name + ":complete"); })
        .OnKill([this, name] { events.push_back(name + ":kill"); });
  }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) mgr.Update(dt, dt);
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

// ---- Values, easing, delays --------------------------------------------------------

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  EXPECT_EQ(mgr.DefaultEase(), Ease::OutQuad);
  mgr.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.75f);

  mgr.KillAll();
  value = 0;
  mgr.SetDefaultEase(Ease::InQuad);
  mgr.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  ValueTo(10, 1).SetDelay(0.5f);
  value = 4;  // changed after creation, before the delay ends
  mgr.Update(0.25f, 0.25f);
  value = 6;
  mgr.Update(0.5f, 0.5f);  // 0.25 s into the tween
  EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, EveryValueTypeLandsExactlyOnItsEnd) {
  Vec2 v2{0.1f, 0.2f};
  Vec3 v3{0.1f, 0.2f, 0.3f};
  Color c{0.1f, 0.2f, 0.3f, 0.4f};
  float f = 0.1f;
  mgr.To([&] { return f; }, [&](float v) { f = v; }, 0.3f, 1);
  mgr.To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{0.7f, -0.3f}, 1);
  mgr.To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{0.7f, -0.3f, 1.9f}, 1);
  mgr.To([&] { return c; }, [&](Color v) { c = v; }, Color{0.9f, 0.7f, 0.3f, 0.1f}, 1);
  mgr.SetDefaultEase(Ease::Linear);
  Vec3 ft;
  mgr.FromTo(
         Vec3{1, 1, 1}, Vec3{3, 5, 7}, [&](Vec3 v) { ft = v; }, 1)
      .SetEase(Ease::Linear);
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(ft.y, 3.0f);
  mgr.Update(0.7f, 0.7f);
  EXPECT_EQ(f, 0.3f);
  EXPECT_EQ(v2, (Vec2{0.7f, -0.3f}));
  EXPECT_EQ(v3, (Vec3{0.7f, -0.3f, 1.9f}));
  EXPECT_EQ(c, (Color{0.9f, 0.7f, 0.3f, 0.1f}));
  EXPECT_EQ(ft, (Vec3{3, 5, 7}));
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 90;
  ValueTo(360, 1).SetRelative();
  Run(2, 0.5f);
  EXPECT_EQ(value, 450.0f);
}

TEST_F(TweenTest, CustomCurve) {
  ValueTo(1, 1).SetEase([](float t) { return t * t * t; });
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.125f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItsLeftoverTimeIsPlayed) {
  Record(ValueTo(1, 1).SetDelay(0.5f), "t");
  value = 0;
  mgr.Update(0.3f, 0.3f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(value, 0.0f);
  mgr.Update(0.3f, 0.3f);  // 0.1 s past the delay
  EXPECT_EQ(events.front(), "t:start");
  EXPECT_NEAR(value, 0.1f, 1e-5f);
}

// A length that is a whole number of frames takes exactly those frames,
// whatever it is (a delay, a duration, a loop, an interval), although the sum
// of the frame steps in float falls a hair short of it or lands a hair past.
TEST_F(TweenTest, WholeNumbersOfFramesTakeExactlyThoseFrames) {
  enum Kind { kDuration, kDelay, kDelayedCall, kLoops, kInterval, kSequenceDelay, kChildDelay };
  const char* names[] = {"duration", "delay",          "delayed call", "two loops",
                         "interval", "sequence delay", "child delay"};
  struct Rate {
    float dt;
    std::vector<float> lengths;
  };
  const Rate rates[] = {{1.0f / 60, {0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 1.0f}}, {1.0f / 50, {0.1f, 0.2f, 0.5f}}};
  for (const Rate& rate : rates) {
    for (float len : rate.lengths) {
      for (int kind = kDuration; kind <= kChildDelay; ++kind) {
        SCOPED_TRACE(testing::Message()
                     << names[kind] << " " << len << " s at 1/" << std::lround(1 / rate.dt));
        mgr.KillAll();
        int frame = 0, firedAt = -1;
        auto mark = [&] {
          if (firedAt < 0) firedAt = frame;
        };
        switch (kind) {
          case kDuration:
            ValueTo(1, len).OnComplete(mark);
            break;
          case kDelay:
            ValueTo(1, 1).SetDelay(len).OnStart(mark);
            break;
          case kDelayedCall:
            mgr.DelayedCall(len, mark);
            break;
          case kLoops:
            ValueTo(1, len / 2).SetLoops(2).OnComplete(mark);
            break;
          case kInterval:
            mgr.NewSequence().AppendInterval(len).AppendCallback(mark);
            break;
          case kSequenceDelay:
            mgr.NewSequence().Append(ValueTo(1, 1)).SetDelay(len).OnStart(mark);
            break;
          case kChildDelay:
            mgr.NewSequence().Append(ValueTo(1, 1).SetDelay(len).OnStart(mark));
            break;
        }
        const int expected = static_cast<int>(std::lround(len / rate.dt));
        for (frame = 1; frame <= expected + 2 && firedAt < 0; ++frame) mgr.Update(rate.dt, rate.dt);
        EXPECT_EQ(firedAt, expected);
      }
    }
  }
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
  int calls = 0;
  mgr.DelayedCall(0.25f, [&] { ++calls; });
  Run(2, 0.1f);
  EXPECT_EQ(calls, 0);
  Run(5, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

// ---- Loops -----------------------------------------------------------------------------

TEST_F(TweenTest, YoyoCountsEveryHalfCycleAsALoop) {
  std::vector<int> seen;  // CompletedLoops() as each OnStepComplete sees it
  Tween t = ValueTo(1, 1).SetLoops(-1, LoopType::Yoyo);
  t.OnStepComplete([&] { seen.push_back(t.CompletedLoops()); });
  struct Expect {
    float value;
    int loops;
  };
  const Expect halfSteps[] = {{0.5f, 0}, {1.0f, 1}, {0.5f, 1}, {0.0f, 2}, {0.5f, 2}, {1.0f, 3}};
  for (const Expect& e : halfSteps) {
    mgr.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, e.value);
    EXPECT_EQ(t.CompletedLoops(), e.loops);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, FiniteLoopsOfEachType) {
  struct Case {
    LoopType type;
    int loops;
    float midSecondLoop, end;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5f, 1.0f},
      {LoopType::Yoyo, 2, 0.5f, 0.0f},  // forward and back: ends on the start value
      {LoopType::Yoyo, 3, 0.5f, 1.0f},
      {LoopType::Incremental, 2, 1.5f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " x" << c.loops);
    mgr.KillAll();
    events.clear();
    value = 0;
    Record(ValueTo(1, 1).SetLoops(c.loops, c.type), "t");
    Run(3, 0.5f);
    EXPECT_FLOAT_EQ(value, c.midSecondLoop);
    Run(2 * c.loops, 0.5f);
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(Count("t:step"), c.loops);
    EXPECT_EQ(Count("t:complete"), 1);
    EXPECT_EQ(mgr.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, OneLongStepCrossesSeveralLoops) {
  std::vector<int> seen;
  Tween t = ValueTo(1, 1).SetLoops(-1, LoopType::Restart);
  t.OnStepComplete([&] { seen.push_back(t.CompletedLoops()); });
  mgr.Update(3.25f, 3.25f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.CompletedLoops(), 3);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 3.25f);
}

// ---- Callbacks -------------------------------------------------------------------------

TEST_F(TweenTest, CallbackOrder) {
  Record(ValueTo(1, 0.5f).SetDelay(0.25f).SetLoops(2), "t");
  Run(10, 0.25f);
  // Frame 1 uses up the delay exactly and starts the tween 0 s in; frames 2..5
  // play the two loops.
  EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:update", "t:update", "t:update", "t:step",
                                              "t:update", "t:update", "t:step", "t:complete", "t:kill"}));
}

TEST_F(TweenTest, KillCompleteAndKillWithComplete) {
  struct Case {
    const char* name;
    void (*act)(Tween);
    float value;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"kill", [](Tween t) { t.Kill(); }, 0.25f, {"t:kill"}},
      {"kill+complete", [](Tween t) { t.Kill(true); }, 1.0f, {"t:update", "t:step", "t:complete", "t:kill"}},
      {"complete", [](Tween t) { t.Complete(); }, 1.0f, {"t:update", "t:step", "t:complete", "t:kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    Tween t = ValueTo(1, 1);
    mgr.Update(0.25f, 0.25f);
    Record(t, "t");
    events.clear();
    c.act(t);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(mgr.ActiveCount(), 0);
    Run(3, 0.25f);
    EXPECT_EQ(value, c.value);  // nothing touches it afterwards
  }
}

TEST_F(TweenTest, CompletePlaysTheRestOfTheLoopsAndIgnoresEndlessTweens) {
  Tween yoyo = ValueTo(1, 1).SetLoops(2, LoopType::Yoyo);
  mgr.Update(0.5f, 0.5f);
  yoyo.Complete();
  EXPECT_EQ(value, 0.0f);  // a forward-and-back yoyo ends where it began

  Tween endless = ValueTo(1, 1).SetLoops(-1);
  mgr.Update(0.5f, 0.5f);
  endless.Complete();
  EXPECT_TRUE(endless.IsActive());
  endless.Kill(true);  // no end to jump to: a plain kill
  EXPECT_FALSE(endless.IsActive());
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, CompleteFromInsideItsOwnUpdateStopsTheOuterStep) {
  Tween t = ValueTo(1, 1).SetLoops(3);
  int completes = 0, steps = 0;
  t.OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; }).OnStepComplete([&] { ++steps; });
  mgr.Update(0.1f, 0.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteFromItsOwnOnCompleteIsNotAnotherStep) {
  Tween t = Record(ValueTo(1, 1), "t");
  t.OnComplete([&] {
    events.push_back("t:complete");
    t.Complete();
  });
  mgr.Update(0.5f, 0.5f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_EQ(events,
            (std::vector<std::string>{"t:start", "t:update", "t:update", "t:step", "t:complete", "t:kill"}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, RestartFromOnCompleteKeepsTheTweenGoing) {
  int completes = 0;
  Tween t = ValueTo(1, 1);
  t.OnComplete([&] {
    if (++completes < 3) t.Restart();
  });
  Run(12, 0.5f);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(t.IsActive());
}

// ---- Pause, play, goto -------------------------------------------------------------

TEST_F(TweenTest, PausedByIdStayPutAndContinueFromThere) {
  float a = 0, b = 0, other = 0;
  auto make = [&](float& x) { return mgr.To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 2.0f); };
  make(a).SetId("PopupMove").SetEase(Ease::Linear);
  make(b).SetId("PopupMove").SetEase(Ease::Linear);
  make(other).SetId("BarWave").SetEase(Ease::Linear);
  Run(2, 0.25f);
  EXPECT_EQ(mgr.Pause("PopupMove"), 2);
  Run(4, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.25f);
  EXPECT_FLOAT_EQ(other, 0.75f);
  EXPECT_TRUE(mgr.IsTweening("PopupMove"));
  EXPECT_FALSE(mgr.IsTweening("PopupMove", /*alsoCheckPlaying=*/true));
  EXPECT_EQ(mgr.ActiveCount(), 3);

  EXPECT_EQ(mgr.Play("PopupMove"), 2);
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(mgr.Kill("PopupMove"), 2);
  EXPECT_FALSE(mgr.IsTweening("PopupMove"));
  EXPECT_EQ(mgr.Pause("NoSuchId"), 0);
}

TEST_F(TweenTest, GotoJumpsWithoutCallbacksAndPausesUnlessAskedToPlay) {
  Tween t = ValueTo(1, 2);
  Record(t, "t");
  t.Goto(1.5f, true);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_TRUE(events.empty());
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.875f);
  EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:update"}));  // OnStart at its first real step

  t.Goto(0.5f);
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FALSE(t.IsPlaying());

  events.clear();
  t.Goto(5.0f);  // past the end: completes
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"t:complete", "t:kill"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, GotoAcrossLoopsPutsEndlessWobblesInPhase) {
  // Two wobbles started at different times both jump to the time elapsed
  // since a shared start and then swing together.
  float a = 0, b = 0;
  Tween ta = mgr.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  mgr.Update(0.3f, 0.3f);
  Tween tb = mgr.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  ta.SetEase(Ease::InOutSine);
  tb.SetEase(Ease::InOutSine);
  int steps = 0;
  ta.OnStepComplete([&] { ++steps; });
  ta.Goto(2.5f, true);
  tb.Goto(2.5f, true);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(ta.CompletedLoops(), 2);
  EXPECT_FLOAT_EQ(a, 0.5f);
  for (int i = 0; i < 20; ++i) {
    mgr.Update(0.07f, 0.07f);
    EXPECT_FLOAT_EQ(a, b);
  }
}

// ---- Clocks and counts ---------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweensRunWhileTimeScaleIsZero) {
  float scaled = 0;
  mgr.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  ValueTo(1, 1).SetUpdate(true);
  Run(2, 0.0f);
  for (int i = 0; i < 2; ++i) mgr.Update(0.0f, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(scaled, 0.0f);
}

TEST_F(TweenTest, ABrokenFrameTimeIsIgnored) {
  Tween t = ValueTo(1, 1).SetLoops(-1, LoopType::Yoyo);
  mgr.Update(0.25f, 0.25f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()})
    mgr.Update(bad, bad);
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenTest, ActiveCountIncludesPausedDelayedAndEndlessTweens) {
  ValueTo(1, 1);                   // running
  ValueTo(1, 1).Pause();           // paused before it ever ran
  ValueTo(1, 1).SetDelay(10);      // waiting
  ValueTo(1, 1).SetLoops(-1);      // endless
  Sequence s = mgr.NewSequence();  // one sequence with two children
  s.Append(ValueTo(1, 1)).Append(ValueTo(1, 1));
  EXPECT_EQ(mgr.ActiveCount(), 5);
  Run(4, 0.5f);  // the plain tween and the sequence have ended
  EXPECT_EQ(mgr.ActiveCount(), 3);
  mgr.KillAll();
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

// ---- Changes during an update ----------------------------------------------------------

TEST_F(TweenTest, TweensAddedDuringAnUpdateStartOnTheNextOne) {
  float later = 0;
  bool started = false;
  Tween first = ValueTo(1, 1);
  first.OnStart([&] {
    mgr.To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] {
      started = true;
    });
  });
  mgr.Update(0.25f, 0.25f);
  EXPECT_FALSE(started);
  EXPECT_EQ(later, 0.0f);
  mgr.Update(0.25f, 0.25f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(later, 0.25f);
}

TEST_F(TweenTest, TweensKilledFromCallbacksAreNeverTouchedAgain) {
  // Kill a later tween, an earlier one and itself, all from inside callbacks.
  float early = 0, late = 0;
  int lateSets = 0, earlySetsAfterKill = 0;
  bool earlyKilled = false;
  Tween e = mgr.To([&] { return early; },
                   [&](float v) {
                     early = v;
                     if (earlyKilled) ++earlySetsAfterKill;
                   },
                   1.0f, 1.0f);
  Tween self = ValueTo(1, 1);
  Tween l = mgr.To([&] { return late; }, [&](float v) { late = v, ++lateSets; }, 1.0f, 1.0f);
  Record(e, "early");
  Record(l, "late");
  Record(self, "self");
  self.OnUpdate([&] {
    l.Kill();
    e.Kill();
    earlyKilled = true;
    self.Kill();
    // A tween made right after the kills gets a fresh slot: nothing is
    // recycled while the update runs, so the killed handles stay dead.
    ValueTo(5, 1);
  });
  mgr.Update(0.25f, 0.25f);
  EXPECT_EQ(lateSets, 0);
  EXPECT_EQ(Count("late:kill"), 1);
  EXPECT_EQ(Count("early:kill"), 1);
  EXPECT_EQ(Count("self:kill"), 1);
  EXPECT_EQ(Count("self:complete"), 0);
  EXPECT_FALSE(l.IsActive() || e.IsActive() || self.IsActive());
  Run(8, 0.25f);
  EXPECT_EQ(lateSets, 0);
  EXPECT_EQ(earlySetsAfterKill, 0);
  EXPECT_EQ(Count("early:kill") + Count("late:kill") + Count("self:kill"), 3);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByIdFromACallbackDuringUpdate) {
  float a = 0, b = 0;
  mgr.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetId("PopupMove");
  mgr.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetId("PopupMove");
  int killed = 0;
  ValueTo(1, 0.1f).OnComplete([&] { killed = mgr.Kill("PopupMove", true); });
  Run(2, 0.1f);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByIdReachesEveryTweenWhileItsCallbacksMakeNewOnes) {
  // The update list is full when the first OnKill makes a tween: it must grow
  // rather than be compacted under the walk, or originals would be skipped.
  mgr.SetCapacity(4, 0);
  int kills = 0;
  for (int i = 0; i < 4; ++i)
    ValueTo(1, 1).SetId("X").OnKill([&] {
      ++kills;
      ValueTo(1, 1).SetId("X");
    });
  EXPECT_EQ(mgr.Kill("X"), 4);
  EXPECT_EQ(kills, 4);
  EXPECT_EQ(mgr.ActiveCount(), 4);  // the replacements, untouched by that kill
}

// ---- Liveness ----------------------------------------------------------------------------

struct Target {
  float v = 0;
};

TEST_F(TweenTest, TweenWhoseTargetDiedIsDroppedSilently) {
  auto obj = std::make_shared<Target>();
  Target* raw = obj.get();
  Tween t = mgr.To([raw] { return raw->v; }, [raw](float v) { raw->v = v; }, 1.0f, 1.0f).SetTarget(raw, obj);
  Record(t, "t");
  mgr.Update(0.25f, 0.25f);
  obj.reset();  // freed: a setter call now would be a use after free
  events.clear();
  Run(8, 0.25f);
  EXPECT_TRUE(events.empty());  // no OnComplete, no OnKill
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

// A paused tween does not step, yet its target dying must end it like any
// other: queries stop seeing it at once, the count at the next update, and
// nothing of it runs.
TEST_F(TweenTest, PausedTweenWhoseTargetDiedIsDropped) {
  struct Case {
    const char* name;
    Tween (*make)(TweenManager&, Target*, std::shared_ptr<Target>);
  };
  const Case cases[] = {
      {"paused tween",
       [](TweenManager& m, Target* raw, std::shared_ptr<Target> life) {
         return m.To([raw] { return raw->v; }, [raw](float v) { raw->v = v; }, 1.0f, 1.0f)
             .SetTarget(raw, life)
             .SetId("Popup");
       }},
      {"paused in its delay",
       [](TweenManager& m, Target* raw, std::shared_ptr<Target> life) {
         return m.To([raw] { return raw->v; }, [raw](float v) { raw->v = v; }, 1.0f, 1.0f)
             .SetDelay(5)
             .SetTarget(raw, life)
             .SetId("Popup");
       }},
      {"paused sequence",
       [](TweenManager& m, Target* raw, std::shared_ptr<Target> life) -> Tween {
         return m.NewSequence()
             .Append(m.To([raw] { return raw->v; }, [raw](float v) { raw->v = v; }, 1.0f, 1.0f))
             .SetTarget(raw, life)
             .SetId("Popup");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mgr.KillAll();
    events.clear();
    auto obj = std::make_shared<Target>();
    Target* raw = obj.get();
    Tween t = Record(c.make(mgr, raw, obj), "t");
    mgr.Update(0.25f, 0.25f);
    EXPECT_EQ(mgr.Pause("Popup"), 1);
    obj.reset();
    events.clear();
    EXPECT_FALSE(mgr.IsTweening("Popup"));
    EXPECT_FALSE(mgr.IsTweeningTarget(raw));
    mgr.Update(0.25f, 0.25f);
    EXPECT_EQ(mgr.ActiveCount(), 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(mgr.Play("Popup"), 0);
    Run(8, 0.25f);
    EXPECT_TRUE(events.empty());  // no OnKill either
  }
}

TEST_F(TweenTest, TargetDyingInOnStartSkipsTheSetter) {
  auto obj = std::make_shared<Target>();
  Target* raw = obj.get();
  mgr.To([raw] { return raw->v; }, [raw](float v) { raw->v = v; }, 1.0f, 1.0f)
      .SetTarget(raw, obj)
      .OnStart([&] { obj.reset(); });
  mgr.Update(0.25f, 0.25f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, ControlByTargetKey) {
  Target x, y;
  auto on = [&](Target& t) {
    return mgr.To([&t] { return t.v; }, [&t](float v) { t.v = v; }, 1.0f, 1.0f).SetTarget(&t);
  };
  on(x);
  on(x).SetDelay(0.5f);
  on(y);
  EXPECT_TRUE(mgr.IsTweeningTarget(&x));
  EXPECT_EQ(mgr.PauseTarget(&x), 2);
  mgr.Update(0.25f, 0.25f);
  EXPECT_EQ(x.v, 0.0f);
  EXPECT_GT(y.v, 0.0f);
  EXPECT_EQ(mgr.CompleteTarget(&x), 2);
  EXPECT_EQ(x.v, 1.0f);
  EXPECT_FALSE(mgr.IsTweeningTarget(&x));
  EXPECT_EQ(mgr.KillTarget(&y), 1);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandleIsHarmlessAfterItsSlotIsReused) {
  Tween old = ValueTo(1, 1);
  old.Kill();
  float other = 0;
  Tween fresh = mgr.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  ASSERT_EQ(fresh.SlotIndex(), old.SlotIndex());  // the same slot, a new generation
  ASSERT_NE(fresh.Generation(), old.Generation());

  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_EQ(old.CompletedLoops(), 0);
  bool oldCallback = false;
  old.SetDelay(5).SetLoops(3).SetEase(Ease::InBack).SetId("X").OnComplete([&] { oldCallback = true; });
  old.Pause();
  old.Goto(0.9f);
  old.Kill();
  old.Complete();
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(mgr.IsTweening("X"));
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(other, 0.5f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_EQ(other, 1.0f);
  EXPECT_FALSE(oldCallback);
}

// Captured by a callback; calls back into the manager when destroyed, as a
// component's cleanup might while the world shuts down.
struct CallsBackOnDestroy {
  TweenManager* mgr;
  int* calls;
  ~CallsBackOnDestroy() {
    if (!mgr) return;
    ++*calls;
    mgr->Kill("X");
    mgr->KillTarget(this);
    mgr->IsTweening("X");
    mgr->SetCapacity(10, 10);
    mgr->To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId("X").Kill();
    mgr->NewSequence().Append(mgr->DelayedCall(1, [] {}));
  }
  CallsBackOnDestroy(TweenManager* m, int* c) : mgr(m), calls(c) {}
  CallsBackOnDestroy(CallsBackOnDestroy&& o) noexcept : mgr(o.mgr), calls(o.calls) { o.mgr = nullptr; }
};

TEST_F(TweenTest, DefaultHandleAndDestroyedManagerAreSafe) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.SetDelay(1).OnComplete([] {}).Kill();
  bool called = false;
  int destroyed = 0;
  {
    TweenManager local;
    local.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId("X").OnKill([&] { called = true; });
    auto guard = std::make_shared<CallsBackOnDestroy>(&local, &destroyed);
    local.DelayedCall(5, [guard] {});
    guard.reset();  // the callback holds the last reference
  }
  EXPECT_FALSE(called);  // a manager going away drops its tweens without callbacks
  EXPECT_EQ(destroyed, 1);
}

TEST_F(TweenTest, CapacityIsReusedAcrossStarts) {
  mgr.SetCapacity(8, 2);
  std::vector<uint32_t> first, second;
  for (int i = 0; i < 8; ++i) first.push_back(ValueTo(1, 1).SlotIndex());
  mgr.KillAll();
  for (int i = 0; i < 8; ++i) second.push_back(ValueTo(1, 1).SlotIndex());
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
  EXPECT_LT(first.back(), 8u);
}

}  // namespace
