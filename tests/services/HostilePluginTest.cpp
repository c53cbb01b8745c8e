// A plugin is another party's code and may be hostile or broken: a call that
// never returns, an error text of many megabytes, a library file cut short.
// None of them may freeze, flood or crash the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameServicesTestSupport.h"
#include "engine/core/QuitSignals.h"
#include "game/services/AndroidPlayGamesLeaderboardService.h"
#include "game/services/PluginCallThread.h"

namespace qs::game {
namespace {

using testing::FakeFile;
using Clock = std::chrono::steady_clock;

class HostilePluginTest : public testing::GameServicesTest {
 protected:
  void SetUp() override {
    PluginCallThread::ResetForTests();
    PluginCallThread::SetTimeLimit(std::chrono::milliseconds(150));
  }
  void TearDown() override {
    if (fake) fake->Release();  // the left-behind thread may end now
    PluginCallThread::ResetForTests();
    testing::GameServicesTest::TearDown();
  }
  std::function<void(bool)> Record() {
    return [this](bool ok) { answers.push_back(ok); };
  }
  size_t Warnings(const std::string& part) const {
    size_t n = 0;
    for (const LogLine& l : log.Lines())
      n += l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
    return n;
  }
  std::vector<bool> answers;
};

// A call that blocks (in activation, in the sign-in, in the score report) is
// given up after the time limit, once, and the plugin is left alone after it.
TEST_F(HostilePluginTest, ABlockingCallIsAbandonedOnceAndThePluginIsLeftAlone) {
  for (const char* op : {"activate", "manual sign-in", "score"}) {
    SCOPED_TRACE(op);
    PluginCallThread::ResetForTests();
    PluginCallThread::SetTimeLimit(std::chrono::milliseconds(150));
    Use("full");
    fake->SetMode(testing::FakePlugin::AtOnce);
    fake->Block(op);
    log.Clear();
    answers.clear();
    AndroidPlayGamesLeaderboardService adapter;
    const auto start = Clock::now();
    adapter.SubmitScore("CgkBoard", 42, Record());
    Drain();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "the frame came back";
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Warnings("did not return within 150 ms; game services are off until the next start."), 1u);
    EXPECT_FALSE(PluginCallThread::Available());

    const size_t calls = fake->Calls().size();
    adapter.SubmitScore("CgkBoard", 43, Record());
    adapter.ShowLeaderboard("CgkBoard");
    Drain();
    EXPECT_EQ(fake->Calls().size(), calls) << "nothing more reaches the plugin";
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(Warnings("did not return within"), 1u) << "said once";
    fake->Release();
  }
}

// A quit signal ends the wait at once: the game can save and leave even
// while the plugin holds its thread.
TEST_F(HostilePluginTest, AQuitSignalEndsTheWaitForAStuckCall) {
  PluginCallThread::SetTimeLimit(std::chrono::seconds(60));
  Use("full");
  fake->Block("activate");
  QuitSignals::Install();
  QuitSignals::Reset();
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(::getpid(), SIGTERM);
  });
  AndroidPlayGamesLeaderboardService adapter;
  const auto start = Clock::now();
  adapter.SubmitScore("CgkBoard", 42, Record());
  signaller.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(QuitSignals::Received(), SIGTERM);
  EXPECT_EQ(Warnings("was still running when the game quit; left behind."), 1u);
  QuitSignals::Reset();
}

// Texts from the plugin are cut to 4 KiB before the game keeps or logs them.
TEST_F(HostilePluginTest, AHugeErrorTextIsCutBeforeItIsLogged) {
  Use("full");
  fake->SetMode(testing::FakePlugin::AtOnce);
  const std::string huge(64u << 20, 'x');
  fake->Refuse("activate", huge.c_str());
  AndroidPlayGamesLeaderboardService adapter;
  adapter.SubmitScore("CgkBoard", 42, Record());
  size_t longest = 0;
  for (const LogLine& l : log.Lines()) longest = std::max(longest, l.text.size());
  EXPECT_GT(longest, PluginCallThread::kMaxTextBytes) << "the text is there, cut";
  EXPECT_LT(longest, PluginCallThread::kMaxTextBytes + 200);
  EXPECT_EQ(PluginCallThread::CopyText(huge.c_str()).size(),
            PluginCallThread::kMaxTextBytes + std::string("... (cut at 4096 bytes)").size());
  EXPECT_EQ(PluginCallThread::CopyText("short"), "short");
  EXPECT_EQ(PluginCallThread::CopyText(nullptr), "");
}

// A library file cut short maps pages past its end: dlopen would fault. It
// is refused before it is opened, with one warning, and so is a file that is
// not a library at all.
TEST_F(HostilePluginTest, ACutShortOrForeignLibraryIsRefusedBeforeItIsOpened) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quillsong-hostile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ifstream in(std::string(QS_FAKE_GAME_SERVICES_DIR) + "/" + FakeFile("full"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 3000u);
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"cut.so", whole.substr(0, 3000), "past the end of the file"},
      {"header.so", whole.substr(0, 40), "cut short inside its ELF header"},
      {"text.so", "not a library\n", "not an ELF file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    log.Clear();
    EXPECT_FALSE(GameServicesPlugin::Load(dir / c.name));
    EXPECT_EQ(Warnings(c.why), 1u);
  }
  EXPECT_TRUE(GameServicesPlugin::Load(std::string(QS_FAKE_GAME_SERVICES_DIR) + "/" + FakeFile("full")))
      << "a whole library still loads";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qs::game
