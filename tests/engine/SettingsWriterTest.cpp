// The settings writer: saves leave the frame thread, only the newest waiting
// snapshot is written, and every way out of the app (pause, quit, a store
// replaced or destroyed) waits until what was handed over is on disk.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/SettingsWriter.h"
#include "engine/core/World.h"

using namespace qs;
namespace fs = std::filesystem;
using Mode = SettingsWriter::Mode;

namespace {

// Heard after every write that reached the disk. While closed it holds the
// writing thread there, just after the rename, so a test can hand over more
// snapshots while the writer is busy and see what becomes of them.
class Gate {
 public:
  static Gate& Get() {
    static Gate g;
    return g;
  }
  static void OnWrite(const fs::path&) { Get().Pass(); }

  void Close() {
    const std::lock_guard lock(m_);
    closed_ = true;
  }
  void Open() {
    {
      const std::lock_guard lock(m_);
      closed_ = false;
    }
    cv_.notify_all();
  }
  // Opens the gate a little later, from another thread: long after a caller
  // that does not wait for the writer has returned.
  std::thread OpenSoon() {
    return std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      Open();
    });
  }
  // Waits until the writer is held at the gate with `writes` writes done.
  void WaitForWrites(int writes) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return writes_ >= writes; });
  }
  int Writes() {
    const std::lock_guard lock(m_);
    return writes_;
  }
  void Reset() {
    Open();
    const std::lock_guard lock(m_);
    writes_ = 0;
  }

 private:
  void Pass() {
    std::unique_lock lock(m_);
    ++writes_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return !closed_; });
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool closed_ = false;
  int writes_ = 0;
};

class SettingsWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qs-writer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Gate::Get().Reset();
    Files::SetChangeObserver(&Gate::OnWrite);
  }
  void TearDown() override {
    Gate::Get().Open();
    Files::SetChangeObserver(nullptr);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / "settings.json"; }
  fs::path Aside() const { return dir_ / "settings.json.bad"; }
  static SettingsStore::Values Level(int n) { return {{"Level", n}}; }
  // What a fresh start would read, -1 for nothing.
  static int LevelOnDisk(const fs::path& file) {
    return SettingsStore(file.parent_path()).GetInt("Level", -1);
  }
  static std::string Read(const fs::path& file) { return Files::ReadAllText(file).text; }
  static void WriteRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(SettingsWriterTest, OnlyTheNewestWaitingSnapshotIsWrittenAndFlushWaitsForIt) {
  Gate& gate = Gate::Get();
  SettingsWriter writer(File(), Aside());
  gate.Close();
  ASSERT_TRUE(writer.Hand(Level(1), false));
  gate.WaitForWrites(1);  // the first is on disk; the writer is held
  for (int n = 2; n <= 50; ++n) ASSERT_TRUE(writer.Hand(Level(n), false)) << "handing over never waits";
  EXPECT_EQ(LevelOnDisk(File()), 1);
  gate.Open();
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(gate.Writes(), 2) << "the first, then only the newest of the 49 that waited";
  EXPECT_EQ(LevelOnDisk(File()), 50);
  EXPECT_TRUE(writer.Flush()) << "nothing more to wait for";
}

TEST_F(SettingsWriterTest, DestroyingTheWriterWritesWhatStillWaits) {
  Gate& gate = Gate::Get();
  std::thread opener;
  {
    SettingsWriter writer(File(), Aside());
    gate.Close();
    writer.Hand(Level(1), false);
    gate.WaitForWrites(1);
    writer.Hand(Level(2), false);
    opener = gate.OpenSoon();
  }
  opener.join();
  EXPECT_EQ(gate.Writes(), 2);
  EXPECT_EQ(LevelOnDisk(File()), 2);
}

// A write that fails keeps the previous file, says why once however often it
// fails again, and is reported by Flush (and, where the write happens inside
// Hand, by Hand). Once the cause is gone the next snapshot lands.
TEST_F(SettingsWriterTest, FailedWritesKeepTheOldFileWarnOnceAndAreReportedByFlush) {
  std::optional<Files::ScopedWriteFault> fault;
  struct Case {
    const char* name;
    std::function<void(const fs::path&file)> breakIt, mendIt;
    bool needsNonRoot;
  } cases[] = {
      {"a folder where the temporary file goes",
       [](const fs::path& f) { fs::create_directories(Files::TempPathFor(f) / "in-the-way"); },
       [](const fs::path& f) { fs::remove_all(Files::TempPathFor(f)); }, false},
      {"a read-only data folder",
       [](const fs::path& f) {
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }, true},
      {"the disk failing at the flush",
       [&](const fs::path&) { fault.emplace(Files::ScopedWriteFault::At::Sync); },
       [&](const fs::path&) { fault.reset(); }, false},
  };
  int folder = 0;
  for (const Case& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes anywhere
    for (const Mode mode : {Mode::Background, Mode::Inline}) {
      SCOPED_TRACE(std::string(c.name) + (mode == Mode::Inline ? ", inline" : ", background"));
      // A folder each: a warning is said once per reason, and the reason names the path.
      const fs::path file = dir_ / std::to_string(folder++) / "settings.json";
      fs::create_directories(file.parent_path());
      SettingsWriter writer(file, fs::path(file) += ".bad", mode);
      ASSERT_TRUE(writer.Hand(Level(7), false));
      ASSERT_TRUE(writer.Flush());

      c.breakIt(file);
      LogCapture log;
      for (int n = 8; n <= 10; ++n) {
        // Flushed one by one, so each is a write of its own rather than one coalesced.
        const bool handed = writer.Hand(Level(n), false);
        EXPECT_EQ(handed, mode == Mode::Background) << "inline, Hand reports the write";
        EXPECT_FALSE(writer.Flush());
      }
      ASSERT_EQ(log.Lines().size(), 1u) << "one warning, not one per failed save";
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_TRUE(log.AnyContaining("[Settings] Could not save " + file.string())) << log.Lines()[0].text;
      c.mendIt(file);
      EXPECT_EQ(LevelOnDisk(file), 7) << "the last good file is kept";
      EXPECT_FALSE(Files::IsRegularFile(Files::TempPathFor(file))) << "no half-written copy is left";

      EXPECT_TRUE(writer.Hand(Level(11), false));
      EXPECT_TRUE(writer.Flush());
      EXPECT_EQ(LevelOnDisk(file), 11);
    }
  }
}

// A file that is not ours is moved aside before the first write. When the
// move fails, that write is refused and the writer keeps the duty: the next
// snapshot (which no longer asks for it) still moves the file first.
TEST_F(SettingsWriterTest, AFailedMoveAsideRefusesTheWriteAndIsTriedAgain) {
  WriteRaw(File(), "not ours");
  fs::create_directories(Aside() / "in-the-way");  // a file cannot be renamed over a folder
  SettingsWriter writer(File(), Aside());
  LogCapture log;
  writer.Hand(Level(1), true);
  EXPECT_FALSE(writer.Flush());
  EXPECT_EQ(Read(File()), "not ours") << "refused, not written over";
  EXPECT_TRUE(log.AnyContaining("could not be moved aside"));

  fs::remove_all(Aside());
  writer.Hand(Level(2), false);
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(Read(Aside()), "not ours");
  EXPECT_EQ(LevelOnDisk(File()), 2);
}

// Logging from the writer thread while the frame thread logs and reads its
// capture must neither lose lines nor corrupt the capture.
TEST(LogThreads, LinesFromSeveralThreadsAreAllKept) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  constexpr int kThreads = 4, kLines = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kLines; ++i) Log::Info("[Test] line");
    });
  size_t seen = 0;
  while (seen < size_t(kThreads * kLines)) seen = log.Count("[Test] line");  // reading while they write
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(log.Lines().size(), size_t(kThreads * kLines));
  Log::SetConsoleEnabled(true);
}

// The game's store (Settings()) is saved on the frame thread and written on
// the writer's; every way the app can end or step away must wait for it.
class SettingsFlushTest : public SettingsWriterTest {
 protected:
  void SetUp() override {
    SettingsWriterTest::SetUp();
    SetCurrentDataPaths({dir_, QS_ASSETS_DIR});
    ReloadSettings();
  }
  void TearDown() override {
    Gate::Get().Open();
    ReloadSettings();
    SetCurrentDataPaths({fs::temp_directory_path() / "qs-writer-none", QS_ASSETS_DIR});
    SettingsWriterTest::TearDown();
  }
};

TEST_F(SettingsFlushTest, PauseQuitAndAReplacedStoreWaitUntilTheLastSaveIsOnDisk) {
  struct Case {
    const char* name;
    std::function<void(World&)> leave;
  } cases[] = {
      {"app paused", [](World& w) { w.SendApplicationPause(true); }},
      {"app quit", [](World& w) { w.SendApplicationQuit(); }},
      {"store replaced", [](World&) { ReloadSettings(); }},
      {"flushed by hand", [](World&) { EXPECT_TRUE(FlushSettings()); }},
  };
  Gate& gate = Gate::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    gate.Reset();
    gate.Close();
    Settings().SetInt("Level", 1);
    ASSERT_TRUE(Settings().Save());
    gate.WaitForWrites(1);
    Settings().SetInt("Level", 2);
    ASSERT_TRUE(Settings().Save());  // waits behind the held write
    std::thread opener = gate.OpenSoon();
    c.leave(world);
    EXPECT_EQ(LevelOnDisk(File()), 2) << "what was saved before is on disk when this returns";
    opener.join();
  }
}

// A fixed-step run steps far faster than the disk: its frame ends only once
// the settings saved in it are on disk, so a run never depends on the disk's
// speed. A real-time frame does not wait.
TEST_F(SettingsFlushTest, AFixedStepFrameEndsWithItsSavesOnDisk) {
  Gate& gate = Gate::Get();
  for (bool fixedStep : {true, false}) {
    SCOPED_TRACE(fixedStep ? "fixed step" : "real time");
    World world;
    world.time().SetFixedStep(fixedStep ? 1.0f / 60 : 0.0f);
    gate.Reset();
    Settings().SetInt("Level", 1);
    ASSERT_TRUE(Settings().Save());
    ASSERT_TRUE(FlushSettings());
    gate.Close();
    Settings().SetInt("Level", 2);
    ASSERT_TRUE(Settings().Save());
    std::thread opener = gate.OpenSoon();
    world.Step(1.0f / 60);
    EXPECT_EQ(LevelOnDisk(File()), fixedStep ? 2 : 1);
    opener.join();
    ASSERT_TRUE(FlushSettings());
  }
}

}  // namespace
