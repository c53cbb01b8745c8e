#include <functional>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/routine/Routine.h"

namespace qs::test {
namespace {

// Runs routines and notes the frame (and phase) in which each step resumes.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  std::string Stamp(const char* what) const {
    return std::string(what) + "@" + std::to_string(world().time().FrameCount());
  }
  void Update() override { log.push_back(Stamp("update")); }
  void LateUpdate() override { log.push_back(Stamp("late")); }
};

class Routines : public EngineTest {
 protected:
  Runner* MakeRunner() { return world.CreateObject("runner")->AddComponent<Runner>(); }
  // Keeps only the routine's own lines.
  static Lines Only(const Lines& all, const std::string& prefix) {
    Lines out;
    for (auto& l : all)
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
};

Routine Waits(Runner* r, int kind) {
  r->log.push_back(r->Stamp("begin"));
  switch (kind) {
    case 0:
      co_await NextFrame{};
      break;
    case 1:
      co_await EndOfFrame{};
      break;
    case 2:
      co_await Seconds{0.05f};
      break;  // 3 frames of 1/60
    case 3:
      co_await RealSeconds{0.05f};
      break;
  }
  r->log.push_back(r->Stamp("resume"));
}

struct WaitCase {
  int kind;
  const char* name;
  Lines expected;  // started during frame 2's Update
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFramePinnedForEachKind) {
  Runner* r = MakeRunner();
  Step();  // frame 1: Start has run
  r->log.clear();
  // Started from frame 2's Update, as game code would.
  struct Starter : Component {
    Runner* r;
    int kind;
    bool done = false;
    void Update() override {
      if (!done) r->StartRoutine(Waits(r, kind));
      done = true;
    }
  };
  auto* s = world.CreateObject("starter")->AddComponent<Starter>();
  s->r = r;
  s->kind = GetParam().kind;
  Step(6);
  Lines got = Only(r->log, "begin");
  auto resumes = Only(r->log, "resume");
  got.insert(got.end(), resumes.begin(), resumes.end());
  EXPECT_EQ(got, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoutineWaits,
                         ::testing::Values(WaitCase{0, "next frame", {"begin@2", "resume@3"}},
                                           WaitCase{1, "end of frame", {"begin@2", "resume@2"}},
                                           WaitCase{2, "seconds", {"begin@2", "resume@5"}},
                                           WaitCase{3, "real seconds", {"begin@2", "resume@5"}}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(Routines, NextFrameResumesBetweenUpdateAndLateUpdate) {
  Runner* r = MakeRunner();
  Step();
  r->log.clear();
  r->StartRoutine(Waits(r, 0));
  Step();
  EXPECT_EQ(r->log, (Lines{"begin@1", "update@2", "resume@2", "late@2"}));
}

TEST_F(Routines, SecondsThatAreAWholeNumberOfStepsTakeExactlyThoseSteps) {
  Runner* r = MakeRunner();
  Step();
  r->log.clear();
  auto wait = [](Runner* run, float s) -> Routine {
    co_await Seconds{s};
    run->log.push_back(run->Stamp("resume"));
  };
  r->StartRoutine(wait(r, 0.15f));  // 9 steps of 1/60 s
  Step(12);
  EXPECT_EQ(Only(r->log, "resume"), (Lines{"resume@10"}));
}

TEST_F(Routines, ScaledSecondsStallAtTimeScaleZeroRealSecondsDoNot) {
  Runner* r = MakeRunner();
  Step();
  world.time().SetTimeScale(0);
  r->log.clear();
  r->StartRoutine(Waits(r, 2));
  r->StartRoutine(Waits(r, 3));
  Step(10);
  EXPECT_EQ(Only(r->log, "resume").size(), 1u);
  world.time().SetTimeScale(1);
  Step(4);
  EXPECT_EQ(Only(r->log, "resume").size(), 2u);
}

Routine WaitUntilFlag(Runner* r, bool* flag) {
  co_await Until{[flag] { return *flag; }};
  r->log.push_back(r->Stamp("resume"));
}

TEST_F(Routines, UntilChecksEveryFrame) {
  Runner* r = MakeRunner();
  bool flag = false;
  r->StartRoutine(WaitUntilFlag(r, &flag));
  Step(3);
  EXPECT_TRUE(Only(r->log, "resume").empty());
  flag = true;
  Step();
  EXPECT_EQ(Only(r->log, "resume"), (Lines{"resume@4"}));
}

Routine Child(Runner* r) {
  r->log.push_back("child start");
  co_await NextFrame{};
  co_await NextFrame{};
  r->log.push_back("child end");
}
Routine Parent(Runner* r) {
  r->log.push_back("parent start");
  co_await Child(r);
  r->log.push_back(r->Stamp("parent after child"));
}

TEST_F(Routines, ARoutineWaitsForAChildItStarts) {
  Runner* r = MakeRunner();
  Step();
  r->log.clear();
  r->StartRoutine(Parent(r));
  EXPECT_EQ(r->log, (Lines{"parent start", "child start"}));
  Step(3);
  EXPECT_EQ(Only(r->log, "child end").size(), 1u);
  EXPECT_EQ(Only(r->log, "parent after"), (Lines{"parent after child@3"}));
}

Routine Forever(Runner* r) {
  for (;;) {
    co_await NextFrame{};
    r->log.push_back("tick");
  }
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartRoutine(Forever(r));
  Step(2);
  r->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Only(r->log, "tick").size(), 4u);
  EXPECT_TRUE(r->IsRunning(h));
  r->gameObject().SetActive(false);
  r->gameObject().SetActive(true);  // back on at once: the routine stays stopped
  Step(2);
  EXPECT_EQ(Only(r->log, "tick").size(), 4u);
  EXPECT_FALSE(r->IsRunning(h));
}

TEST_F(Routines, DestructionStopsRoutinesAndChildrenWithoutTouchingFreedMemory) {
  Runner* r = MakeRunner();
  r->StartRoutine(Parent(r));
  r->StartRoutine(Forever(r));
  EXPECT_EQ(world.routines().Count(), 3);
  world.Destroy(&r->gameObject());
  Step(3);
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(Routines, StopByHandleAndStaleHandles) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartRoutine(Forever(r));
  RoutineHandle copy = h;
  r->StopRoutine(h);
  EXPECT_FALSE(h);
  EXPECT_FALSE(r->IsRunning(copy));
  RoutineHandle other = r->StartRoutine(Forever(r));  // may reuse the slot
  r->StopRoutine(copy);                               // stale: must not stop the new one
  EXPECT_TRUE(r->IsRunning(other));
}

Routine StopsItself(Runner* r, RoutineHandle* self) {
  co_await NextFrame{};
  r->StopRoutine(*self);
  r->log.push_back("after stop");  // runs to the next wait, then the routine is gone
  co_await NextFrame{};
  r->log.push_back("never");
}

TEST_F(Routines, ARoutineMayStopItself) {
  Runner* r = MakeRunner();
  RoutineHandle h;
  h = r->StartRoutine(StopsItself(r, &h));
  Step(3);
  EXPECT_EQ(Only(r->log, "after stop").size(), 1u);
  EXPECT_TRUE(Only(r->log, "never").empty());
}

TEST_F(Routines, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  Runner* r = MakeRunner();
  r->gameObject().SetActive(false);
  LogCapture log;
  RoutineHandle h = r->StartRoutine(Forever(r));
  EXPECT_FALSE(h);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// A chain of sub-routines: parent awaits child, child awaits a grandchild that
// ticks until stopped.
Routine Grandchild(Runner* r) {
  for (;;) {
    co_await NextFrame{};
    r->log.push_back("grandchild tick");
  }
}
Routine MiddleChild(Runner* r) {
  co_await Grandchild(r);
  r->log.push_back("child after grandchild");
}
Routine Grandparent(Runner* r) {
  co_await MiddleChild(r);
  r->log.push_back("parent after child");
}

TEST_F(Routines, SubRoutinesDieWithTheirStoppedParent) {
  Runner* r = MakeRunner();
  RoutineHandle parent = r->StartRoutine(Grandparent(r));
  Step(2);
  ASSERT_EQ(world.routines().Count(), 3);
  r->StopRoutine(parent);
  EXPECT_EQ(world.routines().Count(), 0) << "the child and grandchild end with the parent";
  const size_t ticks = Only(r->log, "grandchild tick").size();
  Step(3);
  EXPECT_EQ(Only(r->log, "grandchild tick").size(), ticks);
  EXPECT_TRUE(Only(r->log, "child after").empty());
  EXPECT_TRUE(Only(r->log, "parent after").empty());
}

Routine StopsItsParent(Runner* r, RoutineHandle* parent, std::string& parentsLocal) {
  co_await NextFrame{};
  r->StopRoutine(*parent);
  parentsLocal += "!";  // the parent's frame must outlive this slice
  r->log.push_back("child ran on to its wait");
  co_await NextFrame{};
  r->log.push_back("child never");
}
Routine ParentOfAStopper(Runner* r, RoutineHandle* self) {
  std::string local(64, 'p');  // on the heap: a use after free shows in the sanitizer pass
  co_await StopsItsParent(r, self, local);
  r->log.push_back("parent never");
}

TEST_F(Routines, AChildThatStopsItsParentEndsAtItsNextWaitAndTheParentWithIt) {
  Runner* r = MakeRunner();
  RoutineHandle parent;
  parent = r->StartRoutine(ParentOfAStopper(r, &parent));
  Step(3);
  EXPECT_EQ(Only(r->log, "child ran on").size(), 1u);
  EXPECT_TRUE(Only(r->log, "child never").empty());
  EXPECT_TRUE(Only(r->log, "parent never").empty());
  EXPECT_EQ(world.routines().Count(), 0);
}

Routine AwaitsHandle(Runner* r, RoutineHandle other) {
  co_await other;
  r->log.push_back("after other");
}

TEST_F(Routines, AWaiterStoppedLeavesTheStartedRoutineItWaitsForRunning) {
  Runner* r = MakeRunner();
  RoutineHandle other = r->StartRoutine(Forever(r));
  RoutineHandle waiter = r->StartRoutine(AwaitsHandle(r, other));
  r->StopRoutine(waiter);
  Step(2);
  EXPECT_TRUE(r->IsRunning(other)) << "a routine waited for by handle is not a sub-routine";
  EXPECT_EQ(Only(r->log, "tick").size(), 2u);
}

// Stopping every routine of a component must not wake a parent whose child
// happens to be finished first, whatever slots the two occupy.
TEST_F(Routines, StopAllNeverResumesAParentPastItsAwait) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "fillers stopped last first" : "fillers stopped first first");
    Runner* r = MakeRunner();
    // Two freed slots, so the parent and its child land in them in one order
    // or the other.
    RoutineHandle f1 = r->StartRoutine(Forever(r)), f2 = r->StartRoutine(Forever(r));
    r->StopRoutine(reversed ? f2 : f1);
    r->StopRoutine(reversed ? f1 : f2);
    r->StartRoutine(Parent(r));
    ASSERT_EQ(world.routines().Count(), 2);
    r->StopAllRoutines();
    EXPECT_EQ(world.routines().Count(), 0);
    Step(3);
    EXPECT_TRUE(Only(r->log, "parent after").empty());
    EXPECT_TRUE(Only(r->log, "child end").empty());
    world.Destroy(&r->gameObject());
    Step();
  }
}

// The condition is part of the routine: stopping the routine from inside it
// ends the routine once the condition has returned, and never frees the
// condition while it runs (the sanitizer pass catches a use after free).
TEST_F(Routines, AConditionMayStopItsOwnRoutine) {
  Runner* r = MakeRunner();
  RoutineHandle h;
  int checks = 0;
  auto body = [](Runner* run, RoutineHandle* self, int* n) -> Routine {
    co_await Until{[run, self, n] {
      run->StopRoutine(*self);
      ++*n;  // still running: its captures must be alive
      return *n > 0;
    }};
    run->log.push_back("never");
  };
  h = r->StartRoutine(body(r, &h, &checks));
  RoutineHandle copy = h;
  Step(3);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(r->IsRunning(copy));
  EXPECT_EQ(world.routines().Count(), 0);
  EXPECT_TRUE(Only(r->log, "never").empty());
}

// Written in the await expression, a condition may capture only values
// without a destructor; one that owns a capture must be named first.
template <class F>
concept AwaitableInline = requires(Routine::promise_type& p, F f) {
  p.await_transform(Until{std::move(f)});
};
static_assert(AwaitableInline<decltype([] { return true; })>);
static_assert(!AwaitableInline<decltype([s = std::string()] { return s.empty(); })>);
static_assert(!AwaitableInline<std::function<bool()>>);

Routine WaitsOnCapturingCondition(Runner* r, std::string name, std::shared_ptr<int> token,
                                  Ref<GameObject> other, bool* go) {
  Until ready{[name, token, other, go] { return *go && !name.empty() && token && other; }};
  co_await ready;
  r->log.push_back("condition met for " + name);
  co_await ready;  // a named condition can be awaited again
  r->log.push_back("met again");
}

// Conditions that capture strings, shared pointers and handles by value: the
// routine may end normally or be destroyed while it waits.
TEST_F(Routines, ConditionsCapturingOwningValuesEndAndDieCleanly) {
  const std::string name(64, 'n');  // too long for the small-string buffer
  for (bool destroyWhileWaiting : {false, true}) {
    SCOPED_TRACE(destroyWhileWaiting ? "destroyed while waiting" : "runs to its end");
    Runner* r = MakeRunner();
    auto token = std::make_shared<int>(1);
    bool go = false;
    r->StartRoutine(WaitsOnCapturingCondition(r, name, token, r->gameObject().GetRef(), &go));
    Step(2);
    if (destroyWhileWaiting) {
      world.Destroy(&r->gameObject());
    } else {
      go = true;
    }
    Step(2);
    EXPECT_EQ(world.routines().Count(), 0);
    EXPECT_EQ(token.use_count(), 1) << "every copy of the capture is released exactly once";
    if (!destroyWhileWaiting) {
      EXPECT_EQ(Only(r->log, "condition met").size(), 1u);
      EXPECT_EQ(Only(r->log, "met again").size(), 1u);
    }
  }
}

// A local whose destructor reports whether the routine's owner still exists
// when the routine's frame goes.
struct OwnerWatch {
  std::weak_ptr<const void> owner;
  std::vector<std::string>* out;
  ~OwnerWatch() { out->push_back(owner.expired() ? "owner freed" : "owner alive"); }
};

Routine WatchesItsOwner(Runner* r, std::vector<std::string>* out) {
  OwnerWatch watch{r->Life(), out};
  for (;;) co_await NextFrame{};
}

// Where the owner's destruction is asked for: after the routine pass, so the
// owner is freed before that pass could see it go.
enum class DestroyedFrom { LateUpdate, EndOfFrameRoutine, SceneLoad };

class KillsInLateUpdate : public Component {
 public:
  bool armed = false;
  void LateUpdate() override {
    if (armed) world().Destroy(&gameObject());
  }
};

Routine DestroysAtEndOfFrame(Component* c) {
  co_await EndOfFrame{};
  c->world().Destroy(&c->gameObject());
}

class RoutineUnwinding : public Routines, public ::testing::WithParamInterface<DestroyedFrom> {};

TEST_P(RoutineUnwinding, ARoutinesLocalsGoBeforeItsOwnerIsFreed) {
  world.RegisterSceneBuilder("Empty", [](World&) {});
  Runner* r = MakeRunner();
  auto* killer = r->gameObject().AddComponent<KillsInLateUpdate>();
  Step();
  std::vector<std::string> unwound;
  r->StartRoutine(WatchesItsOwner(r, &unwound));
  switch (GetParam()) {
    case DestroyedFrom::LateUpdate:
      killer->armed = true;
      break;
    case DestroyedFrom::EndOfFrameRoutine:
      r->StartRoutine(DestroysAtEndOfFrame(r));
      break;
    case DestroyedFrom::SceneLoad:
      ASSERT_TRUE(world.LoadScene("Empty"));
      break;
  }
  Step(3);
  EXPECT_EQ(unwound, (Lines{"owner alive"}));
  EXPECT_EQ(world.routines().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, RoutineUnwinding,
                         ::testing::Values(DestroyedFrom::LateUpdate, DestroyedFrom::EndOfFrameRoutine,
                                           DestroyedFrom::SceneLoad));

Routine StopsItselfThenAwaitsAChild(Runner* r) {
  co_await NextFrame{};
  r->StopAllRoutines();
  co_await Child(r);
  r->log.push_back("never");
}

TEST_F(Routines, AStoppedRoutineStartsNoChild) {
  Runner* r = MakeRunner();
  r->StartRoutine(StopsItselfThenAwaitsAChild(r));
  Step(4);
  EXPECT_TRUE(Only(r->log, "child").empty()) << "stopping never resumes, not even into a child";
  EXPECT_TRUE(Only(r->log, "never").empty());
  EXPECT_EQ(world.routines().Count(), 0);
}

}  // namespace
}  // namespace qs::test
