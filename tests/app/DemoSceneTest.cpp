#include <gtest/gtest.h>

#include "app/demo/DemoComponents.h"
#include "engine/core/Collider.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {
namespace {

TEST(EngineDemo, LoadsCleanlyAndRuns) {
  RegisterEngineComponents();
  demo::RegisterDemoComponents();
  World world;
  world.assetsDir = QS_ASSETS_DIR;
  world.time().SetFixedStep(1.0f / 60);
  ASSERT_TRUE(world.LoadBuildList(QS_ASSETS_DIR));
  LogCapture log;
  ASSERT_TRUE(world.LoadSceneImmediate("EngineDemo"));
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
  for (auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  EXPECT_EQ(world.FindObjectsOfType<BoxCollider2D>().size(), 20u);
  // The blinker switched its light off and on with a routine (0.25 s interval).
  EXPECT_TRUE(log.Contains("[Demo] Light OnDisable"));
  EXPECT_GT(world.Find("Spinner")->LocalEulerAngles().z, 20.0f);
}

}  // namespace
}  // namespace qs
