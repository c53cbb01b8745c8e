// A run survives any exit, and no problem with the save or settings files
// passes in silence or costs the player data.
#include <signal.h>
#include <sys/stat.h>

#include "tests/app/GameProcess.h"
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using SaveSurvival = GameFolder;

// The file is the run's only copy while it is played: it stays on disk after
// the restore, so a kill at any moment still finds the run at the next start.
TEST_F(SaveSurvival, ARestoredRunStaysOnDiskAndOutlivesAKill) {
  SaveARun();
  const std::string saved = Read(SaveFile());
  ASSERT_EQ(Play("wait 0.5\ndump " + DumpPath("mid.json") + "\n"), 0);
  EXPECT_TRUE(Dump("mid.json")["saveFileExists"]) << "the restore must not delete the file";

  GameProcess game({"--headless", "--seconds", "86400", "--data-dir", data.string()}, dir / "kill.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  game.Signal(SIGKILL);
  EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 128 + SIGKILL);
  ASSERT_TRUE(fs::is_regular_file(SaveFile()));
  EXPECT_EQ(Read(SaveFile()), saved) << "the older run, whole";
  ASSERT_EQ(Play("frames 2\ndump " + DumpPath("after.json") + "\n"), 0);
  EXPECT_TRUE(Dump("after.json")["savePending"]) << "the run came back";
}

// Every way out once the game runs sends the quit notification, which writes
// the undecided run: error exits as much as a closed window.
TEST_F(SaveSurvival, ErrorExitsSaveTheRun) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> flags;
    int status;
  } cases[] = {
      {"a script error after play", "wait 3\ntap-card 9\n", {}, 2},
      {"a dump that cannot be written", "wait 3\n", {"--dump", "/nonexistent/folder/d.json"}, 1},
      {"a script dump that cannot be written", "wait 3\ndump /nonexistent/folder/d.json\n", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    EXPECT_EQ(Play(c.script, c.flags), c.status);
    EXPECT_TRUE(fs::is_regular_file(SaveFile()));
  }
  // A mistyped --set stops the game in its first frame, before this run has
  // a snapshot; the saved run from before must still be there.
  fs::remove_all(data);
  SaveARun();
  const std::string saved = Read(SaveFile());
  EXPECT_EQ(Play("wait 1\n", {"--set", "LetterPicker.noSuchField=1"}), 2);
  EXPECT_EQ(Read(SaveFile()), saved);
}

// A signal that would end the process ends it like a quit: the run is saved
// and the exit status is the shell's 128 + N.
TEST_F(SaveSurvival, QuitSignalsSaveTheRun) {
  for (int signo : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signo);
    fs::remove_all(data);
    // The dump says the start wave has settled and the run has a snapshot;
    // then the game would play on for a day.
    const fs::path ready = dir / "ready.json";
    fs::remove(ready);
    Write(dir / "long.txt", "wait 3\ndump " + ready.string() + "\nwait 86400\n");
    GameProcess game({"--headless", "--data-dir", data.string(), "--script", (dir / "long.txt").string()},
                     dir / "signal.log");
    const auto start = std::chrono::steady_clock::now();
    while (!fs::exists(ready) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the dump is written whole
    ASSERT_TRUE(Dump("ready.json")["savePending"]) << game.Log();
    ASSERT_FALSE(fs::exists(SaveFile())) << "nothing written before the signal";
    game.Signal(signo);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 128 + signo) << game.Log();
    EXPECT_NE(game.Log().find("Quitting on signal " + std::to_string(signo)), std::string::npos)
        << game.Log();
    EXPECT_TRUE(fs::is_regular_file(SaveFile())) << game.Log();
  }
}

TEST_F(SaveSurvival, ARejectedFileIsMovedAsideAndTheLastOneKept) {
  const fs::path bad = data / "save.json.bad";
  for (const std::string& bytes :
       {std::string("{\"appVersion\": 3"), std::string("{\"appVersion\":\"0.0.9\",\"gridCells\":[]}")}) {
    Write(SaveFile(), bytes);
    LogCapture log;
    ASSERT_EQ(Play("wait 1\ndump " + DumpPath("fresh.json") + "\n"), 0);
    EXPECT_TRUE(Dump("fresh.json")["grid"].empty()) << "a fresh run";
    EXPECT_FALSE(Dump("fresh.json")["saveFileExists"]);
    EXPECT_EQ(Read(bad), bytes) << "set aside whole; a newer rejected file replaces the older";
    size_t lines = 0;
    for (const LogLine& l : log.Lines())
      if (l.text.rfind("[Save] Rejected " + SaveFile().string(), 0) == 0) ++lines;
    EXPECT_EQ(lines, 1u);
  }
}

// Something we cannot read in place of save.json (a folder here; permissions
// or a device alike) may hide a good run: it is reported, never deleted and
// never written over, and the refusal to save is said once.
TEST_F(SaveSurvival, AnUnreadableFileIsKeptAndNeverWrittenOver) {
  fs::create_directories(SaveFile() / "inside");
  LogCapture log;
  ASSERT_EQ(Play("wait 3\npause\nresume\nwait 1\npause\n"), 0);
  EXPECT_TRUE(fs::is_directory(SaveFile() / "inside"));
  EXPECT_TRUE(log.AnyContaining("[Save] Could not read " + SaveFile().string()));
  EXPECT_EQ(log.Count("[Save] Not saved: " + SaveFile().string() + " could not be read and is kept as it is"),
            1u);
}

TEST_F(SaveSurvival, AFailedWriteIsLoggedOnce) {
  Write(dir / "plain-file", "x");
  data = dir / "plain-file" / "data";  // a data folder that can never be made
  LogCapture log;
  ASSERT_EQ(Play("wait 3\npause\nresume\nwait 1\npause\n"), 0);
  size_t lines = 0;
  for (const LogLine& l : log.Lines())
    if (l.text.rfind("[Save] Could not write the run: ", 0) == 0) ++lines;
  EXPECT_EQ(lines, 1u);
}

// A symlink planted as the temporary file must not redirect the write.
TEST_F(SaveSurvival, TheTemporaryFileNeverFollowsASymlink) {
  fs::create_directories(data);
  const fs::path victim = dir / "victim.txt";
  Write(victim, "precious");
  fs::create_symlink(victim, data / "save.json.tmp");
  ASSERT_EQ(Play("wait 3\npause\n"), 0);
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_TRUE(game::SaveData::FromJsonText(Read(SaveFile())).has_value());
}

// Files that are not regular files must not block the start: a FIFO opened
// for reading waits for a writer for ever.
TEST_F(SaveSurvival, AFifoInPlaceOfAnyFileDoesNotHangTheStart) {
  struct Case {
    const char* name;
    fs::path fifo;
    std::vector<std::string> flags;
  } cases[] = {
      {"save.json", data / "save.json", {}},
      {"settings.json", data / "settings.json", {}},
      {"--words", dir / "words.fifo", {"--words", (dir / "words.fifo").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::remove(dir / "words.fifo");
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo(c.fifo.c_str(), 0600), 0);
    std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir", data.string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    GameProcess game(args, dir / "fifo.log");
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0) << game.Log();
    EXPECT_NE(game.Log().find("not a regular file"), std::string::npos) << game.Log();
    struct stat st {};
    EXPECT_TRUE(::stat(c.fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << "left where it was";
  }
}

// One bad settings entry costs that entry only: the best score stays. A
// negative best is no best at all.
TEST_F(SaveSurvival, SettingsKeepEveryValidEntry) {
  struct Case {
    const char* name;
    std::string values;
    int high;
  } cases[] = {
      {"one bad entry beside the best", R"("Endless_HighScore": {"int": 900}, "SoundOn": {"int": "on"})",
       900},
      {"a negative best", R"("Endless_HighScore": {"int": -5})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    Write(data / "settings.json", R"({"version": 1, "values": {)" + c.values + "}}");
    ASSERT_EQ(Play("wait 1\ndump " + DumpPath("s.json") + "\n"), 0);
    EXPECT_EQ(Dump("s.json")["score"]["high"], c.high);
  }
}

}  // namespace
}  // namespace qs::app::test
