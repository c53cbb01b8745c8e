#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace qs;

namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  TweenManager mgr;
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> events;

  TweenSequenceTest() { mgr.SetDefaultEase(Ease::Linear); }

  Tween To(float& x, float end, float duration, const std::string& name = {}) {
    Tween t = mgr.To([&x] { return x; }, [&x](float v) { x = v; }, end, duration);
    if (!name.empty())
      t.OnStart([this, name] { events.push_back(name + ":start"); }).OnComplete([this, name] {
        events.push_back(name + ":complete");
      });
    return t;
  }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) mgr.Update(dt, dt);
  }
};

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
  // a: [0, 1]   b: joined to a, [0, 0.5]   interval [1, 1.5]   c: [1.5, 2.5]
  // d: inserted at 0.25, [0.25, 0.75]   callback at 2.5
  int called = 0;
  Sequence s = mgr.NewSequence()
                   .Append(To(a, 1, 1))
                   .Join(To(b, 1, 0.5f))
                   .AppendInterval(0.5f)
                   .Append(To(c, 1, 1))
                   .Insert(0.25f, To(d, 1, 0.5f))
                   .AppendCallback([&] { ++called; });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  struct Expect {
    float a, b, c, d;
  };
  // Sampled every 0.25 s (exact in binary).
  const Expect timeline[] = {
      {0.25f, 0.5f, 0, 0}, {0.5f, 1, 0, 0.5f}, {0.75f, 1, 0, 1}, {1, 1, 0, 1},     {1, 1, 0, 1},
      {1, 1, 0, 1},        {1, 1, 0.25f, 1},   {1, 1, 0.5f, 1},  {1, 1, 0.75f, 1}, {1, 1, 1, 1},
  };
  for (size_t i = 0; i < std::size(timeline); ++i) {
    SCOPED_TRACE(testing::Message() << "t = " << 0.25f * (i + 1));
    mgr.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a, timeline[i].a);
    EXPECT_FLOAT_EQ(b, timeline[i].b);
    EXPECT_FLOAT_EQ(c, timeline[i].c);
    EXPECT_FLOAT_EQ(d, timeline[i].d);
    EXPECT_EQ(called, i + 1 == std::size(timeline) ? 1 : 0);
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, PrependIntervalShiftsEverything) {
  mgr.NewSequence().Append(To(a, 1, 1)).PrependInterval(0.5f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_EQ(a, 0.0f);
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(TweenSequenceTest, ChildrenReadTheirStartWhenReachedAndBelongToTheSequence) {
  // b moves the same value on from where a left it; a delayed sequence holds
  // both, and neither moves on its own meanwhile.
  Tween first = To(a, 1, 1), second = To(a, 3, 1);
  Sequence s = mgr.NewSequence().Append(first).Append(second).SetDelay(1);
  EXPECT_TRUE(first.IsNested());
  EXPECT_EQ(mgr.ActiveCount(), 1);
  Run(2, 0.5f);
  EXPECT_EQ(a, 0.0f);
  Run(3, 0.5f);
  EXPECT_FLOAT_EQ(a, 2.0f);
  Run(1, 0.5f);
  EXPECT_EQ(a, 3.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenSequenceTest, LeftoverTimeCarriesSoLongSequencesNeverDrift) {
  int completedSteps = 0, frames = 0, framesAtEnd = -1;
  Sequence s = mgr.NewSequence();
  for (int i = 0; i < 1000; ++i) s.Append(To(a, float(i + 1), 0.01f).OnComplete([&] { ++completedSteps; }));
  s.OnComplete([&] { framesAtEnd = frames; });
  const float dt = 1.0f / 60.0f;
  while (s.IsActive() && frames < 1000) {
    ++frames;
    mgr.Update(dt, dt);
    if (frames == 300) {  // 5 s in
      EXPECT_NEAR(completedSteps, 500, 1);
    }
  }
  EXPECT_EQ(framesAtEnd, 600);  // 10 s
  EXPECT_NEAR(framesAtEnd * double(dt), 10.0, 1e-5);
  EXPECT_EQ(completedSteps, 1000);
  EXPECT_EQ(a, 1000.0f);
}

TEST_F(TweenSequenceTest, CallbacksOfChildrenRunInTimelineOrderEvenInOneBigStep) {
  Sequence s =
      mgr.NewSequence().Append(To(a, 1, 0.5f, "a")).Append(To(b, 1, 0.5f, "b")).InsertCallback(0.25f, [&] {
        events.push_back("cb");
      });
  s.OnComplete([&] { events.push_back("seq:complete"); });
  mgr.Update(5, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"a:start", "cb", "a:complete", "b:start", "b:complete",
                                              "seq:complete"}));
}

TEST_F(TweenSequenceTest, RestartLoopsRewindChildrenAndReplayTheirCallbacks) {
  int stepCompletes = 0;
  Sequence s = mgr.NewSequence().Append(To(a, 1, 0.5f, "a")).Append(To(a, 2, 0.5f, "b")).SetLoops(2);
  s.OnStepComplete([&] { ++stepCompletes; });
  Run(5, 0.25f);  // 0.25 into the second loop: back on a's way from its start
  EXPECT_FLOAT_EQ(a, 0.5f);
  Run(3, 0.25f);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(stepCompletes, 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:complete"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:start"), 2);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, YoyoSequencePlaysBackwardsSilently) {
  Sequence s =
      mgr.NewSequence().Append(To(a, 1, 0.5f, "a")).Append(To(a, 2, 0.5f, "b")).SetLoops(2, LoopType::Yoyo);
  Run(4, 0.25f);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(s.CompletedLoops(), 1);
  events.clear();
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(a, 1.5f);
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  mgr.Update(0.25f, 0.25f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(events.empty());  // children's callbacks fire on forward passes only
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, GotoPlacesEveryChildAndCompleteRunsTheRest) {
  Sequence s = mgr.NewSequence().Append(To(a, 1, 1, "a")).Append(To(a, 3, 1, "b")).Append(To(b, 1, 1, "c"));
  s.Goto(1.5f);
  EXPECT_FLOAT_EQ(a, 2.0f);
  EXPECT_EQ(b, 0.0f);
  s.Goto(0.5f);  // back again: the later child returns to its start
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_TRUE(events.empty());
  s.Complete();
  EXPECT_EQ(a, 3.0f);
  EXPECT_EQ(b, 1.0f);
  // a was jumped into by Goto: its OnStart is owed to its next real step,
  // which Complete provides; every child then completes in order.
  EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:complete", "b:start", "b:complete", "c:start",
                                              "c:complete"}));
  EXPECT_FALSE(s.IsActive());
}

// Completing the sequence from a child's OnComplete plays the rest of the
// timeline, but the child that is completing is not stepped again.
TEST_F(TweenSequenceTest, CompletedFromAChildsOnCompleteNoUpdateFollowsIt) {
  Sequence s;
  auto log = [this](const std::string& e) { return [this, e] { events.push_back(e); }; };
  Tween first = To(a, 1, 0.5f).OnUpdate(log("a:update")).OnComplete([&] {
    events.push_back("a:complete");
    s.Complete();
  });
  Tween second = To(b, 1, 0.5f).OnUpdate(log("b:update")).OnComplete(log("b:complete"));
  s = mgr.NewSequence().Append(first).Append(second).OnComplete(log("s:complete")).OnKill(log("s:kill"));
  Run(3, 0.25f);
  // b is stepped at its start (0 s in) and at its end.
  EXPECT_EQ(events, (std::vector<std::string>{"a:update", "a:update", "a:complete", "b:update", "b:update",
                                              "b:complete", "s:complete", "s:kill"}));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillingASequenceKillsItsChildren) {
  int kills = 0;
  Tween child = To(a, 1, 1).OnKill([&] { ++kills; });
  Sequence s = mgr.NewSequence().Append(child).Append(To(b, 1, 1).OnKill([&] { ++kills; }));
  s.OnKill([&] { ++kills; });
  mgr.Update(0.5f, 0.5f);
  child.Kill();  // nested tweens are controlled through their sequence only
  EXPECT_TRUE(child.IsActive());
  s.Kill();
  EXPECT_EQ(kills, 3);
  EXPECT_FALSE(child.IsActive());
  Run(4, 0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenSequenceTest, PausedByIdLikeThePopupFlights) {
  Sequence s = mgr.NewSequence().Append(To(a, 1, 1)).Append(To(b, 1, 1)).SetId("PopupMove");
  Run(3, 0.5f);
  EXPECT_EQ(mgr.Pause("PopupMove"), 1);
  Run(4, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  mgr.Play("PopupMove");
  mgr.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.75f);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(TweenSequenceTest, ChildWhoseTargetDiedIsSkippedAndTheRestPlaysOn) {
  auto life = std::make_shared<int>(0);
  auto dead = std::make_unique<float>(0.0f);
  float* raw = dead.get();
  int kills = 0;
  Tween doomed = mgr.To([raw] { return *raw; }, [raw](float v) { *raw = v; }, 1.0f, 2.0f)
                     .SetTarget(raw, life)
                     .OnKill([&] { ++kills; });
  Sequence s = mgr.NewSequence().Append(To(a, 1, 1)).Join(doomed).Append(To(b, 1, 1)).SetLoops(2);
  mgr.Update(0.5f, 0.5f);
  life.reset();
  dead.reset();   // freed: touching it would be a use after free
  Run(12, 0.5f);  // b is appended after the longest item: [2, 3], twice
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(kills, 0);
}

TEST_F(TweenSequenceTest, RejectsChangesOnceStartedAndTweensAlreadyRunning) {
  LogCapture log;
  Tween running = To(c, 1, 1);
  Sequence s = mgr.NewSequence().Append(To(a, 1, 1));
  mgr.Update(0.25f, 0.25f);
  s.Append(To(b, 1, 1));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Sequence other = mgr.NewSequence().Append(running);
  EXPECT_FALSE(running.IsNested());
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  other.Append(other);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  EXPECT_TRUE(log.AnyContaining("[Tween]"));
}

TEST_F(TweenSequenceTest, NestedSequences) {
  Sequence inner = mgr.NewSequence().Append(To(a, 1, 0.5f)).Append(To(a, 2, 0.5f)).SetLoops(2);
  Sequence outer = mgr.NewSequence().AppendInterval(0.5f).Append(inner).Append(To(b, 1, 1));
  EXPECT_FLOAT_EQ(outer.Duration(), 3.5f);
  EXPECT_EQ(mgr.ActiveCount(), 1);
  Run(5, 0.25f);  // 0.75 s into inner's first loop
  EXPECT_FLOAT_EQ(a, 1.5f);
  Run(2, 0.25f);  // 0.25 s into inner's second loop: rewound to a's start
  EXPECT_FLOAT_EQ(a, 0.5f);
  Run(10, 0.25f);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(outer.IsActive());
}

// Built like docs/tweens.md's popup flight: the sequence has no target of its
// own, its children have the popup's.
TEST_F(TweenSequenceTest, APausedSequenceGoesWithTheTargetsOfItsChildren) {
  for (bool alsoALiveChild : {false, true}) {
    SCOPED_TRACE(alsoALiveChild ? "one child still has its target" : "every child lost its target");
    auto popup = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    float x = 0, y = 0;
    Sequence s = mgr.NewSequence()
                     .Append(To(x, 1, 1).SetTarget(&x, popup))
                     .Join(To(y, 1, 1).SetTarget(&y, alsoALiveChild ? other : popup))
                     .SetId("PopupMove");
    Run(2, 0.25f);
    mgr.Pause("PopupMove");
    popup.reset();
    Run(2, 0.25f);
    EXPECT_EQ(mgr.ActiveCount(), alsoALiveChild ? 1 : 0);
    EXPECT_EQ(mgr.IsTweening("PopupMove"), alsoALiveChild);
    EXPECT_EQ(s.IsActive(), alsoALiveChild);
    mgr.KillAll();
    Run(1, 0.25f);
  }
}

// Seeking a sequence of sequences sets each child once, not once per way down.
TEST_F(TweenSequenceTest, GotoOnDeeplyNestedSequencesVisitsEachLevelAFewTimes) {
  float x = 0;
  int writes = 0;
  Tween leaf = mgr.To([&x] { return x; },
                      [&x, &writes](float v) {
                        x = v;
                        ++writes;
                      },
                      1.0f, 1.0f);
  Sequence top = mgr.NewSequence().Append(leaf);
  constexpr int kDepth = 18;
  for (int i = 1; i < kDepth; ++i) top = mgr.NewSequence().Append(top);
  mgr.Update(0.25f, 0.25f);
  writes = 0;
  top.Goto(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_LE(writes, 4 * kDepth);
  top.Goto(0.75f);
  EXPECT_FLOAT_EQ(x, 0.75f);
  top.Goto(2.0f);
  EXPECT_EQ(x, 1.0f);
}

}  // namespace
