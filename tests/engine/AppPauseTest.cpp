// A game in the background (a minimised or hidden window) stands still: the
// pause notification goes out, and until the platform says it is back no
// time passes and nothing updates, moves or draws.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace qs {
namespace {

class PausablePlatform : public Platform {
 public:
  void PollEvents(World& world) override {
    if (sendPause != paused) {
      paused = sendPause;
      world.SendApplicationPause(paused);
    }
  }
  void Render(World&) override { ++renders; }
  Vec2 DrawableSize() const override { return {100, 100}; }
  PlatformKind Kind() const override { return PlatformKind::Desktop; }
  bool OpenUrl(const std::string&) override { return false; }
  bool AppPaused() const override { return paused; }

  bool sendPause = false, paused = false;
  int renders = 0;
};

class Counter : public Component {
 public:
  void Update() override { ++updates; }
  void OnApplicationPause(bool p) override { pauses.push_back(p); }
  int updates = 0;
  std::vector<bool> pauses;
};

TEST(AppPause, TheWorldStandsStillWhileTheAppIsInTheBackground) {
  World world;
  PausablePlatform platform;
  world.SetPlatform(&platform);
  world.time().SetFixedStep(0.1f);
  Counter* c = world.CreateObject("C")->AddComponent<Counter>();
  float x = 0;
  world.tweens().To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  world.Step(0.1f);
  world.Step(0.1f);
  const int updates = c->updates, renders = platform.renders;
  const double t = world.time().UnscaledTime();
  const float xBefore = x;

  platform.sendPause = true;
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  EXPECT_EQ(c->pauses, (std::vector<bool>{true}));
  EXPECT_EQ(c->updates, updates);
  EXPECT_EQ(platform.renders, renders);
  EXPECT_DOUBLE_EQ(world.time().UnscaledTime(), t);
  EXPECT_FLOAT_EQ(x, xBefore);

  platform.sendPause = false;
  world.Step(0.1f);
  EXPECT_EQ(c->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(c->updates, updates + 1) << "back where it was, one frame on";
  EXPECT_NEAR(x, xBefore + 0.1f, 1e-5);
}

}  // namespace
}  // namespace qs
