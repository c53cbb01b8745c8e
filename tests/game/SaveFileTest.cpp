#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveWriter.h"

namespace qs::game::test {
namespace {

namespace fs = std::filesystem;

SaveData Sample() {
  SaveData d;
  d.appVersion = SaveManager::APP_VERSION;
  d.activeLetterBankString = u"EATRSŁ";
  d.bank = std::vector<char16_t>{u'A', u'E', u'Ł'};
  d.remainingLetters = std::vector<char16_t>{u'R', u'S'};
  d.availableWords = std::vector<std::u16string>{u"TEA", u"EAT"};
  d.bankProgress = 0.4f;
  d.runtimeMinWordLength = 3;
  d.runtimeMaxWordLength = 4.6f;
  d.gridCells = {{1, 2, u'T', 1}, {-3, 0, u'A', 2}};
  d.hadGridCells = true;
  d.expandedCells = {{5, 5}, {-1, 4}};
  d.hasShownEndlessWinMessage = true;
  d.activeCardWords = std::vector<std::u16string>{u"TEA"};
  d.alternateRotation = true;
  d.barFillIndex = 7;
  d.barClearPending = false;
  d.currentScore = 123;
  d.didCelebrateRecordThisRun = true;
  d.canCelebrateRecordThisRun = false;
  return d;
}

TEST(SaveData, RoundTripsWithKeysInOrderAndCharactersAsNumbers) {
  const SaveData d = Sample();
  const std::string text = d.ToJsonText();
  EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(text.rfind("{\"appVersion\":\"0.1.0\",\"activeLetterBankString\":", 0), 0u);
  EXPECT_NE(text.find("\"bank\":[65,69,321]"), std::string::npos);
  EXPECT_NE(text.find("\"gridCells\":[{\"x\":1,\"y\":2,\"letter\":84,\"overlap\":1}"), std::string::npos);
  EXPECT_LT(text.find("\"expandedCells\""), text.find("\"hasShownEndlessWinMessage\""));
  EXPECT_LT(text.find("\"didCelebrateRecordThisRun\""), text.find("\"canCelebrateRecordThisRun\""));
  std::optional<SaveData> back = SaveData::FromJsonText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quillsong-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataPaths p;
    p.data = dir;
    SetCurrentDataPaths(p);
    SaveManager::ClearSnapshot();
  }
  void TearDown() override {
    SaveManager::ClearSnapshot();
    fs::remove_all(dir);
  }
  void WriteFile(const std::string& text) {
    std::ofstream(SaveManager::FilePath(), std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(SaveFile, NothingIsWrittenWithoutAPendingSnapshot) {
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();
  EXPECT_FALSE(fs::exists(SaveManager::FilePath()));
}

TEST_F(SaveFile, AFlushedSnapshotLoadsBack) {
  SaveManager::CaptureSnapshot(Sample());
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();
  std::optional<SaveData> d = SaveManager::Load();
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, Sample());
}

TEST_F(SaveFile, ABadFileIsSetAsideAndNothingIsRestored) {
  std::string good = Sample().ToJsonText();
  auto without = [&](const std::string& key) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(good);
    j.erase(key);
    return j.dump();
  };
  auto with = [&](const std::string& key, nlohmann::ordered_json v) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(good);
    j[key] = v;
    return j.dump();
  };
  std::string hugeGrid = "{\"appVersion\":\"0.1.0\",\"bank\":[],\"availableWords\":[],\"gridCells\":[";
  for (int i = 0; i < 5000; ++i)
    hugeGrid += std::string(i ? "," : "") + "{\"x\":0,\"y\":0,\"letter\":65,\"overlap\":1}";
  hugeGrid += "]}";
  struct Case {
    const char* name;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"missing gridCells", without("gridCells")},
           {"missing bank", without("bank")},
           {"missing availableWords", without("availableWords")},
           {"other version", with("appVersion", "0.1.1")},
           {"no version", without("appVersion")},
           {"not JSON", "save me"},
           {"truncated", good.substr(0, good.size() / 2)},
           {"empty file", ""},
           {"an array", "[1,2,3]"},
           {"bank of text", with("bank", "AE")},
           {"letter out of range", with("bank", nlohmann::ordered_json::array({70000}))},
           {"score as text", with("currentScore", "12")},
           {"score too big", with("currentScore", 1e12)},
           {"cell without overlap",
            with("gridCells", nlohmann::ordered_json::parse(R"([{"x":1,"y":1,"letter":65}])"))},
           {"overlap three",
            with("gridCells", nlohmann::ordered_json::parse(R"([{"x":1,"y":1,"letter":65,"overlap":3}])"))},
           {"huge grid", hugeGrid},
       }) {
    WriteFile(c.text);
    EXPECT_FALSE(SaveManager::Load()) << c.name;
    EXPECT_FALSE(fs::exists(SaveManager::FilePath())) << c.name << ": a bad file is not used again";
    EXPECT_TRUE(fs::exists(SaveManager::SetAsidePath())) << c.name << ": it is moved aside, not deleted";
  }
}

TEST_F(SaveFile, CellsAreReadOnlyWithinTheBoardLimit) {
  const int m = SaveData::MAX_CELL_COORDINATE;
  const std::string good = Sample().ToJsonText();
  auto withCell = [&](const char* key, int x, int y) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(good);
    nlohmann::ordered_json cell = {{"x", x}, {"y", y}};
    if (std::string(key) == "gridCells") cell["letter"] = 65, cell["overlap"] = 1;
    j[key] = nlohmann::ordered_json::array({cell});
    return j.dump();
  };
  struct Case {
    const char* key;
    int x, y;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{{"gridCells", m, -m, true},
                                         {"gridCells", m + 1, 0, false},
                                         {"gridCells", 0, -m - 1, false},
                                         {"expandedCells", -m, m, true},
                                         {"expandedCells", 2000000000, 0, false},
                                         {"expandedCells", 0, INT32_MIN, false}}) {
    const auto d = SaveData::FromJsonText(withCell(c.key, c.x, c.y));
    EXPECT_EQ(d.has_value(), c.accepted) << c.key << " " << c.x << "," << c.y;
  }
}

TEST_F(SaveFile, AnInterruptedWriteLeavesThePreviousFileWhole) {
  SaveData first = Sample();
  SaveManager::CaptureSnapshot(first);
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();
  SaveData second = Sample();
  second.currentScore = 999;
  second.availableWords->assign(500, u"LONGERWORD");
  SaveManager::CaptureSnapshot(second);
  for (auto at : {Files::ScopedWriteFault::At::Open, Files::ScopedWriteFault::At::AfterBytes,
                  Files::ScopedWriteFault::At::Sync, Files::ScopedWriteFault::At::Rename}) {
    Files::ScopedWriteFault fault(at, 100);
    SaveManager::FlushToDisk();
    SaveManager::FinishWrites();
  }
  std::optional<SaveData> d = SaveManager::Load();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->currentScore, 123);
}

// The endless board and the level scenes share one data folder: each run has
// a file of its own, and a run is only ever rebuilt in the scene it was played in.
TEST_F(SaveFile, RunsOfTheEndlessBoardAndOfTheLevelsNeverReplaceEachOther) {
  SaveManager::EnterScene("Endless_new");
  SaveData endless = Sample();
  endless.sceneName = "Endless_new";
  SaveManager::CaptureSnapshot(endless);
  // Off to the level mode before any pause: the endless run goes to its own file.
  SaveManager::EnterScene("Level_03");
  EXPECT_FALSE(SaveManager::HasPendingSnapshot()) << "never written as the level's run";
  const fs::path endlessFile = SaveManager::FilePathFor("Endless_new");
  ASSERT_TRUE(fs::exists(endlessFile));
  EXPECT_NE(SaveManager::FilePath(), endlessFile);
  EXPECT_FALSE(SaveManager::Load()) << "nothing saved for the levels yet";

  SaveData level = Sample();
  level.sceneName = "Level_03";
  level.currentScore = 7;
  SaveManager::CaptureSnapshot(level);
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();
  // Another level starts: the level run of Level_03 is kept, not rebuilt here.
  SaveManager::EnterScene("Level_04");
  EXPECT_FALSE(SaveManager::Load());
  EXPECT_TRUE(fs::exists(SaveManager::FilePath()));

  SaveManager::EnterScene("Endless_new");
  std::optional<SaveData> back = SaveManager::Load();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, endless);
  SaveManager::EnterScene("Level_03");
  back = SaveManager::Load();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->currentScore, 7);
  SaveManager::ResetForTests();
}

// Files written before runs named their scene belong to the endless board.
TEST_F(SaveFile, AFileWithoutASceneNameIsRestoredOnTheEndlessBoard) {
  SaveManager::EnterScene("Endless_new");
  WriteFile(Sample().ToJsonText());
  EXPECT_TRUE(SaveManager::Load());
  SaveManager::ResetForTests();
}

TEST_F(SaveFile, DeleteDropsTheSnapshotAndTheFile) {
  SaveManager::CaptureSnapshot(Sample());
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();
  SaveManager::Delete();
  EXPECT_FALSE(SaveManager::HasPendingSnapshot());
  EXPECT_FALSE(fs::exists(SaveManager::FilePath()));
  SaveManager::Delete();  // nothing there: no fault
}

}  // namespace
}  // namespace qs::game::test

namespace qs::game::test {
namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The writer thread: the file ends up holding the newest text handed over, a
// text it holds is not written again, a failed write is tried again, and a
// run deleted after its write was handed over never comes back.
TEST_F(SaveFile, TheWriterKeepsTheNewestTextRetriesFailuresAndNeverOutlivesADelete) {
  SaveWriter& w = SaveWriter::Shared();
  const fs::path file = dir / "writer.json";
  w.Forget();
  EXPECT_TRUE(w.Hand(file, "one"));
  EXPECT_TRUE(w.Hand(file, "two")) << "replaces what waits, or follows what is written";
  w.Flush();
  EXPECT_EQ(ReadFile(file), "two");
  EXPECT_FALSE(w.Hand(file, "two")) << "the file holds it already";
  {
    Files::ScopedWriteFault fault(Files::ScopedWriteFault::At::Rename, 0);
    EXPECT_TRUE(w.Hand(file, "three"));
    w.Flush();
  }
  EXPECT_EQ(ReadFile(file), "two") << "a failed write leaves the older file";
  EXPECT_TRUE(w.Hand(file, "three")) << "and is tried again";
  w.Flush();
  EXPECT_EQ(ReadFile(file), "three");

  SaveManager::EnterScene("Endless_new");
  for (int round = 0; round < 50; ++round) {
    SaveData d = Sample();
    d.currentScore = round;
    SaveManager::CaptureSnapshot(d);
    SaveManager::FlushToDisk();
    SaveManager::Delete();  // the run is lost right after its last move was handed over
    SaveManager::FinishWrites();
    ASSERT_FALSE(fs::exists(SaveManager::FilePath())) << "round " << round;
  }
  SaveManager::ResetForTests();
}

}  // namespace
}  // namespace qs::game::test
