// Templates within templates share one object budget: each instantiation
// with all it nests, and the scene as a whole. A template that fans out
// (ten children, each the next level of ten, six levels deep) is cut off
// with one error, however often it is built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/EngineFixture.h"

namespace qs::test {
namespace {

class TemplateBudget : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Log::ResetOnce();
    SceneLoader::ClearTemplateCache();
    dir = std::filesystem::temp_directory_path() / ("quillsong-fan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    world.assetsDir = dir.string();
    // Fan0 holds ten Fan1, each ten Fan2, ... Fan5 is one object: a million objects in all.
    for (int level = 0; level < 6; ++level) {
      std::string children;
      if (level < 5)
        for (int k = 0; k < 10; ++k)
          children +=
              std::string(k ? ", " : "") + R"({"template": "Fan)" + std::to_string(level + 1) + R"("})";
      std::ofstream(dir / "templates" / ("Fan" + std::to_string(level) + ".json"))
          << R"({"name": "F)" << level << R"(", "children": [)" << children << "]}";
    }
  }
  void TearDown() override {
    SceneLoader::ClearTemplateCache();
    std::filesystem::remove_all(dir);
  }
  size_t Errors(const LogCapture& log, const std::string& part) const {
    size_t n = 0;
    for (const LogLine& l : log.Lines())
      n += l.level == LogLevel::Error && l.text.find(part) != std::string::npos;
    return n;
  }
  std::filesystem::path dir;
};

TEST_F(TemplateBudget, AFanningTemplateIsCutPerInstantiationAndPerScene) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  TemplateRef fan = SceneLoader::LoadTemplate(world.assetsDir, "Fan0");
  ASSERT_TRUE(fan);
  ASSERT_TRUE(SceneLoader::Instantiate(world, fan))
      << "the object itself is built, only the excess is left out";
  const size_t one = world.Objects().size();
  EXPECT_LE(one, 4096u);
  EXPECT_GT(one, 1000u);
  EXPECT_EQ(Errors(log, "objects in one instantiation, templates within templates counted"), 1u);

  // Built on every move: the scene's budget stops it, and each cause is said once.
  for (int i = 0; i < 40; ++i) SceneLoader::Instantiate(world, fan);
  EXPECT_LE(world.Objects().size(), 100000u);
  EXPECT_GE(world.Objects().size(), 100000u - 4096u);
  EXPECT_EQ(Errors(log, "objects in one instantiation"), 1u);
  EXPECT_EQ(Errors(log, "the scene already holds 100000 objects; nothing more is built from data"), 1u);
  Log::SetConsoleEnabled(true);
}

// A scene load counts its templates into its own budget: a file that
// references the fanning template more than the load allows is cut there.
TEST_F(TemplateBudget, TemplatesInASceneCountTowardsTheLoad) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  std::string objects;
  for (int k = 0; k < 2; ++k) objects += std::string(k ? ", " : "") + R"({"template": "Fan0"})";
  SceneLoader::LoadSceneText(world, R"({"objects": [)" + objects + "]}", "fan.json");
  EXPECT_LE(world.Objects().size(), 100000u);
  EXPECT_EQ(Errors(log, "objects in one load, templates within templates counted"), 1u);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace qs::test
