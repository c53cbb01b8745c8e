#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"

using namespace qs;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qs-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FilesTest, WrittenBytesReadBackExactly) {
  const fs::path file = dir_ / "save.json";
  const std::string contents[] = {"first, and longer than what replaces it", "",
                                  std::string("nul\0inside\r\nand crlf", 20), "last"};
  for (const std::string& text : contents) {
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, text).Ok());
    const ReadResult read = Files::ReadAllText(file);
    ASSERT_TRUE(read.Ok()) << read.status.message;
    EXPECT_EQ(read.text, text);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, TemporaryFileLeftByACrashIsOverwrittenNotAppendedTo) {
  const fs::path file = dir_ / "save.json";
  WriteRaw(Files::TempPathFor(file), std::string(5000, 'x'));
  ASSERT_TRUE(Files::WriteAllTextAtomic(file, "short").Ok());
  EXPECT_EQ(Files::ReadAllText(file).text, "short");
  EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, ReadFailuresSayWhatWentWrong) {
  fs::create_directory(dir_ / "folder");
  WriteRaw(dir_ / "ten.txt", "0123456789");
  struct Case {
    const char* name;
    fs::path path;
    std::size_t limit;
    FileErrorKind kind;
  } cases[] = {
      {"missing file", dir_ / "nope.json", Files::kDefaultMaxReadBytes, FileErrorKind::NotFound},
      {"missing folder", dir_ / "no" / "such.json", Files::kDefaultMaxReadBytes, FileErrorKind::NotFound},
      {"through a file", dir_ / "ten.txt" / "x", Files::kDefaultMaxReadBytes, FileErrorKind::NotFound},
      {"a folder", dir_ / "folder", Files::kDefaultMaxReadBytes, FileErrorKind::Io},
      {"over the limit", dir_ / "ten.txt", 9, FileErrorKind::TooLarge},
      {"at the limit", dir_ / "ten.txt", 10, FileErrorKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult read = Files::ReadAllText(c.path, c.limit);
    EXPECT_EQ(read.status.kind, c.kind);
    if (c.kind == FileErrorKind::None) {
      EXPECT_EQ(read.text, "0123456789");
    } else {
      EXPECT_TRUE(read.text.empty());
      EXPECT_NE(read.status.message.find(c.path.string()), std::string::npos) << read.status.message;
    }
  }
}

// The reason the writer exists: whatever stops a write part-way, the previous
// file must survive whole and no half-written copy may be left beside it.
TEST_F(FilesTest, InterruptedWriteKeepsThePreviousFile) {
  using At = Files::ScopedWriteFault::At;
  const std::string before = R"({"level": 7})";
  const std::string after = R"({"level": 8, "coins": 120})";
  struct Case {
    const char* name;
    At at;
    std::size_t afterBytes;
  } cases[] = {
      {"cannot create the temporary file", At::Open, 0},
      {"nothing written", At::AfterBytes, 0},
      {"part written", At::AfterBytes, 5},
      {"all written, never flushed", At::AfterBytes, after.size()},
      {"flush fails", At::Sync, 0},
      {"rename fails", At::Rename, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "save.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, before).Ok());
    {
      Files::ScopedWriteFault fault(c.at, c.afterBytes);
      const FileStatus status = Files::WriteAllTextAtomic(file, after);
      EXPECT_EQ(status.kind, FileErrorKind::Io);
      EXPECT_FALSE(status.message.empty());
    }
    EXPECT_EQ(Files::ReadAllText(file).text, before);
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});

    // With no previous file, a failed first write leaves nothing at all.
    const fs::path fresh = dir_ / "fresh.json";
    {
      Files::ScopedWriteFault fault(c.at, c.afterBytes);
      EXPECT_FALSE(Files::WriteAllTextAtomic(fresh, after).Ok());
    }
    EXPECT_FALSE(Files::Exists(fresh));
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});

    // The fault ends with its scope.
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, after).Ok());
    EXPECT_EQ(Files::ReadAllText(file).text, after);
  }
}

TEST_F(FilesTest, RealWriteFailuresAreReportedAndLeaveNothingBehind) {
  // No folder to write into.
  EXPECT_EQ(Files::WriteAllTextAtomic(dir_ / "missing" / "save.json", "x").kind, FileErrorKind::Io);
  // A folder in the way of the rename.
  fs::create_directory(dir_ / "save.json");
  fs::create_directory(dir_ / "save.json" / "inside");
  const FileStatus status = Files::WriteAllTextAtomic(dir_ / "save.json", "x");
  EXPECT_EQ(status.kind, FileErrorKind::Io);
  EXPECT_NE(status.message.find("save.json"), std::string::npos) << status.message;
  EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, DeleteSucceedsWhenNothingIsLeft) {
  const fs::path file = dir_ / "save.json";
  WriteRaw(file, "x");
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_TRUE(Files::Delete(file).Ok());
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_TRUE(Files::Delete(file).Ok()) << "deleting a file that is already gone is not an error";

  fs::create_directories(dir_ / "full" / "child");
  EXPECT_EQ(Files::Delete(dir_ / "full").kind, FileErrorKind::Io);
  EXPECT_TRUE(Files::Exists(dir_ / "full" / "child"));
}

// The browser build copies its data folder to storage from this observer: it
// must hear of every change that reached the disk, and only of those.
std::vector<fs::path>& Changes() {
  static std::vector<fs::path> changes;
  return changes;
}

TEST_F(FilesTest, ChangeObserverHearsWritesAndDeletesThatHappened) {
  Changes().clear();
  Files::SetChangeObserver([](const fs::path& p) { Changes().push_back(p); });
  const fs::path file = dir_ / "save.json";
  ASSERT_TRUE(Files::WriteAllTextAtomic(file, "one").Ok());
  {
    Files::ScopedWriteFault fault(Files::ScopedWriteFault::At::Rename);
    EXPECT_FALSE(Files::WriteAllTextAtomic(file, "two").Ok());
  }
  ASSERT_TRUE(Files::Delete(file).Ok());
  ASSERT_TRUE(Files::Delete(file).Ok());  // nothing left to delete: no change
  Files::SetChangeObserver(nullptr);
  ASSERT_TRUE(Files::WriteAllTextAtomic(file, "unheard").Ok());
  EXPECT_EQ(Changes(), (std::vector<fs::path>{file, file}));
}

TEST_F(FilesTest, CreateFoldersMakesParentsAndRefusesAFileInTheWay) {
  EXPECT_TRUE(Files::CreateFolders(dir_ / "a" / "b" / "c").Ok());
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b" / "c"));
  EXPECT_TRUE(Files::CreateFolders(dir_ / "a" / "b").Ok()) << "an existing folder is fine";
  WriteRaw(dir_ / "file", "x");
  EXPECT_EQ(Files::CreateFolders(dir_ / "file" / "sub").kind, FileErrorKind::Io);
}

TEST(FilesDataPaths, DefaultDataFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/data/xdg", "/home/ada", fs::path("/data/xdg/Quillsong")},
      {"", "/home/ada", fs::path("/home/ada/.local/share/Quillsong")},
      {"relative/xdg", "/home/ada", fs::path("/home/ada/.local/share/Quillsong")},
      {nullptr, "/home/ada", fs::path("/home/ada/.local/share/Quillsong")},
      {nullptr, "", fs::path("Quillsong-data")},
      {nullptr, nullptr, fs::path("Quillsong-data")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(DataPaths::DefaultDataFolder(c.xdg, c.home), c.expected);
  }
}

TEST_F(FilesTest, AssetsBesideTheExecutableWinOverTheFallback) {
  const fs::path fallback = dir_ / "source" / "assets";
  fs::create_directories(dir_ / "install" / "bin");
  EXPECT_EQ(DataPaths::DefaultAssetsFolder(dir_ / "install" / "bin", fallback), fallback);
  fs::create_directories(dir_ / "install" / "share" / "quillsong" / "assets");
  EXPECT_EQ(DataPaths::DefaultAssetsFolder(dir_ / "install" / "bin", fallback),
            dir_ / "install" / "share" / "quillsong" / "assets");
  fs::create_directories(dir_ / "install" / "assets");
  EXPECT_EQ(DataPaths::DefaultAssetsFolder(dir_ / "install" / "bin", fallback), dir_ / "install" / "assets");
  EXPECT_EQ(DataPaths::DefaultAssetsFolder({}, fallback), fallback);
}

}  // namespace
