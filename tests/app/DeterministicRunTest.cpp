// A headless run is a replay: the same script and seed give the same dumps,
// byte for byte, even where helper threads answer (the tutorial video's
// prepare and decode, the settings writer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/video/VideoDecoder.h"
#include "tests/app/GameProcess.h"
#include "video/VideoFixtures.h"

namespace qs::app {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DeterministicRun, TheTutorialVideoPlayedAgainAndAgainGivesTheSameDumps) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  QS_REQUIRE_FFMPEG();
  const fs::path dir = fs::temp_directory_path() / ("quillsong-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The menu from the first line; the panel opened, played (the sound
  // setting written on the way) and closed three times, with a dump while
  // each playback runs.
  std::ostringstream script;
  script << "menu\nwait 0.6\n";
  for (int round = 0; round < 3; ++round) {
    script << "press-object TutorialButton\nwait 0.5\n"
           << "press-object PlayButton\nwait " << 0.7 + 0.4 * round << "\n"
           << "dump " << (dir / ("playing" + std::to_string(round) + ".json")).string() << "\n"
           << "press-object CloseButton\nwait 0.4\n";
  }
  std::ofstream(dir / "script.txt") << script.str();

  std::vector<std::string> first;
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove_all(dir / "data");
    test::GameProcess game({"--headless", "--seed", "11", "--data-dir", (dir / "data").string(), "--script",
                            (dir / "script.txt").string(), "--dump", (dir / "end.json").string()},
                           dir / "log.txt");
    ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Log();
    std::vector<std::string> dumps;
    for (const char* name : {"playing0.json", "playing1.json", "playing2.json", "end.json"})
      dumps.push_back(ReadText(dir / name));
    if (run == 0) {
      first = dumps;
      ASSERT_NE(first[0].find("\"prepared\": true"), std::string::npos) << first[0];
      continue;
    }
    for (size_t k = 0; k < dumps.size(); ++k) ASSERT_EQ(dumps[k], first[k]) << "dump " << k;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qs::app
