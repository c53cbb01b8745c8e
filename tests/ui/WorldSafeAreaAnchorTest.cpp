// A world object kept a margin above the bottom of the safe area, as the
// main camera shows it.
#include <gtest/gtest.h>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/WorldSafeAreaAnchor.h"

namespace qs {
namespace {

TEST(WorldSafeAreaAnchor, FollowsTheSafeAreaButNotACameraThatSlidesAway) {
  World world;
  NullPlatform platform({500, 1000});
  world.SetPlatform(&platform);
  world.time().SetFixedStep(1.0f / 60);
  world.BeginCreationBatch();
  GameObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 10;  // 50 px per unit, bottom edge at y = -10
  GameObject* stack = world.CreateObject("Stack");
  stack->SetLocalPosition({3, 7, 0});
  auto* anchor = stack->AddComponent<WorldSafeAreaAnchor>();
  anchor->bottomMargin = 0.5f;
  anchor->extentBelow = 1;
  world.EndCreationBatch();
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(stack->Position().y, -10 + 0.5f + 1);
  EXPECT_FLOAT_EQ(stack->Position().x, 3) << "only up or down";

  platform.SetSafeArea({0, 100, 500, 900});  // a 2-unit bar at the bottom
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(stack->Position().y, -8 + 0.5f + 1);

  cam->SetLocalPosition({0, 20, -10});  // the camera slides up to a menu
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(stack->Position().y, -8 + 0.5f + 1);

  platform.SetDrawableSize({500, 500});  // half the pixels per unit: the bar is 4 units now
  platform.SetSafeArea({0, 100, 500, 400});
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(stack->Position().y, -10 + 4 + 0.5f + 1) << "measured from the camera's first place";
}

}  // namespace
}  // namespace qs
