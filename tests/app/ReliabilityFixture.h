#pragma once
// A private folder for one test: a data folder, scripts, dumps, and (when a
// test needs its own scenes or templates) an assets folder that links to the
// game's assets for everything else. Runs go through the executable's entry
// point, Main, exactly as the command line does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "game/save/SaveManager.h"

namespace qs::app::test {

namespace fs = std::filesystem;

class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("quillsong-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = dir / "data";
    Log::SetConsoleEnabled(false);
    Log::ResetOnce();  // each run is a fresh start of the game
  }
  void TearDown() override {
    if (std::getenv("QS_KEEP_TEST_DIR")) return;  // kept to look at a failure
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  // Runs the game with these flags (plus --headless, the assets folder and
  // the data folder) and returns its exit status.
  int Game(std::vector<std::string> args) {
    std::vector<std::string> all = {"quillsong",     "--headless", "--assets",
                                    assets.string(), "--data-dir", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    Log::ResetOnce();
    return qs::app::Main(int(argv.size()), argv.data());
  }
  // Runs a script (text) with a seed.
  int Play(const std::string& script, std::vector<std::string> more = {}, uint32_t seed = 7) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    more.insert(more.begin(), {"--seed", std::to_string(seed), "--script", file.string()});
    return Game(more);
  }
  nlohmann::json Dump(const std::string& name) const {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string DumpPath(const std::string& name) const { return (dir / name).string(); }

  fs::path SaveFile() const { return data / game::SaveManager::FILE_NAME; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  // A run that has been sent to the background once: save.json holds it.
  void SaveARun() {
    ASSERT_EQ(Play("wait 3\npause\n"), 0);
    ASSERT_TRUE(fs::is_regular_file(SaveFile()));
  }

  // An assets folder of our own: the game's folders linked in, and scenes/
  // and templates/ as real folders whose files link to the game's, so a
  // test can add or replace files in them.
  void OwnAssets() {
    const fs::path real = QS_ASSETS_DIR;
    assets = dir / "assets";
    fs::create_directories(assets);
    for (const auto& e : fs::directory_iterator(real)) {
      const std::string n = e.path().filename().string();
      if (n == "scenes" || n == "templates") {
        fs::create_directories(assets / n);
        for (const auto& f : fs::directory_iterator(e.path()))
          fs::create_symlink(f.path(), assets / n / f.path().filename());
      } else {
        fs::create_symlink(e.path(), assets / n);
      }
    }
  }
  // Replaces (or adds) a file in our own assets folder.
  void Asset(const std::string& relative, const std::string& text) {
    const fs::path p = assets / relative;
    fs::remove(p);
    Write(p, text);
  }

  fs::path dir, data, assets = QS_ASSETS_DIR;
};

}  // namespace qs::app::test
