// The start-up warm-up: one instance, its pool floors, the label limit, and
// a probe that leaves nothing behind.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/startup/EnableOnPlay.h"
#include "game/startup/RuntimeWarmup.h"

namespace qs::game {
void RegisterGameComponents();
namespace {

struct Warmup : ::testing::Test {
  std::unique_ptr<World> world = std::make_unique<World>();
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    world->time().SetFixedStep(1.0f / 60);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world->Step(1.0f / 60);
  }
  // An empty first scene, loaded the way the game loads one.
  void LoadFirstScene(std::function<void(World&)> build = [](World&) {}) {
    world->RegisterSceneBuilder("First", std::move(build));
    InstallStartupHooks(*world);
    world->LoadSceneImmediate("First");
  }
  int NamedObjects(const char* name) {
    int n = 0;
    for (auto& o : world->Objects()) n += o->name() == name && !o->IsDestroyRequested();
    return n;
  }
};

TEST_F(Warmup, CreatesItselfOnceAfterTheFirstSceneAndRunsOnItsSecondFrame) {
  LoadFirstScene();
  RuntimeWarmup* w = RuntimeWarmup::Instance();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->gameObject().name(), "RuntimeWarmup");
  Step();  // its first frame starts the routine
  EXPECT_FALSE(w->HasRun());
  Step();
  EXPECT_TRUE(w->HasRun());
  // Later loads keep it and make no second one.
  world->LoadSceneImmediate("First");
  Step(2);
  EXPECT_EQ(RuntimeWarmup::Instance(), w);
  EXPECT_EQ(NamedObjects("RuntimeWarmup"), 1);
}

TEST_F(Warmup, ASceneThatHoldsOneKeepsItAndASecondCopyRemovesItself) {
  RuntimeWarmup* own = nullptr;
  LoadFirstScene([&](World& w) { own = w.CreateObject("MyWarmup")->AddComponent<RuntimeWarmup>(); });
  EXPECT_EQ(RuntimeWarmup::Instance(), own);
  EXPECT_EQ(NamedObjects("RuntimeWarmup"), 0);
  GameObject* extra = world->CreateObject("Extra");
  extra->AddComponent<RuntimeWarmup>();
  Step();
  EXPECT_EQ(RuntimeWarmup::Instance(), own);
  EXPECT_EQ(NamedObjects("Extra"), 0) << "the copy took its object with it";
}

TEST_F(Warmup, PoolSizesAreRaisedButNeverBelowTheFloor) {
  struct Case {
    int tweens, sequences, wantTweens, wantSequences;
  };
  const Case cases[] = {{50, 5, 200, 20}, {600, 100, 600, 100}, {-3, 0, 200, 20}, {200, 20, 200, 20}};
  for (const Case& c : cases) {
    world = std::make_unique<World>();
    world->time().SetFixedStep(1.0f / 60);
    auto* w = world->CreateObject("W")->AddComponent<RuntimeWarmup>();
    w->tweenerCapacity = c.tweens;
    w->sequenceCapacity = c.sequences;
    w->RunWarmup();
    EXPECT_EQ(w->AppliedTweenCapacity(), c.wantTweens) << c.tweens;
    EXPECT_EQ(w->AppliedSequenceCapacity(), c.wantSequences) << c.sequences;
  }
  world.reset();
}

TEST_F(Warmup, WarmsAtLeastOneLabelAndAtMostTheLimit) {
  struct Case {
    int labels, limit, warmed;
  };
  const Case cases[] = {{200, 64, 64}, {10, 64, 10}, {5, 0, 1}, {0, 64, 0}};
  for (const Case& c : cases) {
    world = std::make_unique<World>();
    for (int i = 0; i < c.labels; ++i) {
      GameObject* o = world->CreateObject("Label");
      o->AddComponent<TextLabel>()->SetText("word");
      if (i % 2) o->SetActive(false);  // inactive ones count too
    }
    auto* w = world->CreateObject("W")->AddComponent<RuntimeWarmup>();
    w->maxTextLabelsToWarm = c.limit;
    w->RunWarmup();
    EXPECT_EQ(w->LabelsWarmed(), c.warmed) << c.labels << " labels, limit " << c.limit;
  }
  world.reset();
}

TEST_F(Warmup, TheProbeLeavesNoTraceInTheFrameItRuns) {
  auto* w = world->CreateObject("W")->AddComponent<RuntimeWarmup>();
  Step();
  const size_t objects = world->Objects().size();
  w->RunWarmup();
  EXPECT_EQ(world->tweens().ActiveCount(), 0) << "every warm-up tween completed and left";
  EXPECT_EQ(NamedObjects("RuntimeWarmupProbe"), 0) << "destroyed at once";
  world->FlushDestroyed();
  EXPECT_EQ(world->Objects().size(), objects);
}

TEST_F(Warmup, ObjectsKeptHiddenForEditingAppearAfterTheFirstScene) {
  GameObject* hidden = nullptr;
  LoadFirstScene([&](World& w) {
    hidden = w.CreateObject("Hidden");
    hidden->AddComponent<EnableOnPlay>();
    hidden->SetActive(false);
  });
  EXPECT_TRUE(hidden->activeSelf());
  Step();
  EXPECT_FALSE(hidden->GetComponent<EnableOnPlay>()) << "the marker removed itself";
}

}  // namespace
}  // namespace qs::game
