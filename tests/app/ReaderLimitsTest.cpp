// Every file the game reads has limits, and a start that cannot work says so:
// hostile scenes, templates and build lists, word lists that cannot be
// played, and a main scene that is missing or broken.
#include <unistd.h>

#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using ReaderLimits = GameFolder;

size_t LinesStartingWith(const LogCapture& log, const std::string& start) {
  size_t n = 0;
  for (const LogLine& l : log.Lines())
    if (l.text.rfind(start, 0) == 0) ++n;
  return n;
}

// A scene whose objects nest 20,000 deep would overflow the stack; a
// template that contains itself would build (and log) without end; a
// template with a fault used fifty times is one fault, logged once.
TEST_F(ReaderLimits, HostileScenesAndTemplatesLoadWithinLimits) {
  OwnAssets();
  std::string nested = R"({"name": "deep"})";
  for (int i = 0; i < 20000; ++i) nested = R"({"name": "n", "children": [)" + nested + "]}";
  std::string many;
  for (int i = 0; i < 50; ++i) many += std::string(i ? "," : "") + R"({"template": "Broken"})";
  Asset("templates/Self.json",
        R"({"name": "Self", "children": [{"template": "Self"}, {"template": "Self"}]})");
  Asset("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
  Asset("scenes/Deep.json", R"({"objects": [)" + nested + "]}");
  Asset("scenes/Loop.json", R"({"objects": [{"template": "Self"}]})");
  Asset("scenes/Many.json", R"({"objects": [)" + many + "]}");
  Asset("scenes/build.json", R"({"scenes": ["Endless_new", "Deep", "Loop", "Many"]})");
  struct Case {
    const char* scene;
    std::string line;
    size_t times;
  } cases[] = {
      {"Deep", "objects nest more than 64 levels deep", 1},
      {"Loop", "template \"Self\" contains itself", 2},  // once for each of its two places
      {"Many", "unknown component \"NoSuchComponent\"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LogCapture log;
    EXPECT_EQ(Game({"--scene", c.scene, "--frames", "3"}), 0);
    size_t matching = 0;
    for (const LogLine& l : log.Lines()) matching += l.text.find(c.line) != std::string::npos;
    EXPECT_EQ(matching, c.times) << "reported once, not once per use";
  }
}

// A build-list name becomes "scenes/<name>.json": a name with a path in it
// is refused, never joined and opened.
TEST_F(ReaderLimits, BuildListNamesCannotLeaveTheScenesFolder) {
  OwnAssets();
  Write(dir / "outside.json", R"({"objects": [{"name": "Escaped"}]})");
  Asset("scenes/build.json", R"({"scenes": ["../../outside"]})");
  LogCapture log;
  EXPECT_EQ(Game({"--frames", "2"}), 1) << "no scene left to start";
  EXPECT_TRUE(log.AnyContaining("Scene build list entry is not a plain scene name"));
  EXPECT_FALSE(log.AnyContaining("outside.json"));
}

TEST_F(ReaderLimits, RunsThatWouldNeverEndAreRefused) {
  EXPECT_EQ(Game({"--seconds", "1e39"}), 2);
  EXPECT_EQ(Play("wait 1e39\n"), 2);
}

// The game cannot start without its main scene: exit 1 with one line.
TEST_F(ReaderLimits, AMissingOrBrokenMainSceneExitsWithOneLine) {
  OwnAssets();
  struct Case {
    const char* name;
    const char* file;  // the scene's text, nullptr for none
    std::string line;
  } cases[] = {
      {"missing", nullptr, "Cannot load scene 'Main': Scene file could not be read: cannot open "},
      {"not JSON", "{\"objects\": [", "Cannot load scene 'Main': Load error in "},
      {"not a scene", "[1, 2]", "Cannot load scene 'Main': Load error in "},
  };
  Asset("scenes/build.json", R"({"scenes": ["Main"]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(assets / "scenes" / "Main.json");
    if (c.file) Asset("scenes/Main.json", c.file);
    LogCapture log;
    EXPECT_EQ(Game({"--frames", "5"}), 1);
    size_t errors = 0;
    for (const LogLine& l : log.Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(LinesStartingWith(log, c.line), 1u);
  }
}

// A word list the game cannot play would lose every run at its start: the
// shipped list is played instead, with one warning.
TEST_F(ReaderLimits, AnUnplayableWordListFallsBackToTheShippedList) {
  std::string utf16 = "\xFF\xFE";
  for (char ch : std::string("tea\neat\nrat\nstar\n")) utf16 += std::string{ch, '\0'};
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 131 + 7) & 0xFF));
  struct Case {
    const char* name;
    std::string bytes;  // empty with folder: a folder in its place
    bool folder = false;
  } cases[] = {
      {"empty", ""},
      {"binary", binary},
      {"UTF-16", utf16},
      {"over-long", std::string((std::size_t(16) << 20) + 10, 'a')},
      {"no word from the start letters", "zzz\nqqq\nxxx\njjj\n"},
      {"unreadable", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path list = dir / "list.txt";
    fs::remove_all(list);
    fs::remove_all(data);
    if (c.folder)
      fs::create_directories(list);
    else
      Write(list, c.bytes);
    LogCapture log;
    ASSERT_EQ(Play("wait 2\ndump " + DumpPath("w.json") + "\n", {"--words", list.string()}), 0);
    EXPECT_EQ(LinesStartingWith(log, "[LetterPicker] Word list \"" + list.string() + "\" cannot be used ("),
              1u);
    EXPECT_TRUE(log.AnyContaining("using the shipped list \"words/words_en.txt\""));
    const nlohmann::json d = Dump("w.json");
    EXPECT_FALSE(d["cards"].empty()) << "cards are dealt";
  }
}

// A relative --words path means what it means in the shell.
TEST_F(ReaderLimits, ARelativeWordListIsFromTheWorkingFolder) {
  const fs::path before = fs::current_path();
  Write(dir / "mine.txt", "tea\neat\nate\nrat\nart\ntar\nstar\nrats\nsalt\nlast\nrest\nless\n");
  fs::current_path(dir);
  LogCapture log;
  const int status = Play("wait 2\ndump " + DumpPath("w.json") + "\n", {"--words", "mine.txt"});
  fs::current_path(before);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(log.AnyContaining("cannot be used"));
  const nlohmann::json d = Dump("w.json");
  ASSERT_FALSE(d["cards"].empty());
  const std::string mine = Read(dir / "mine.txt");
  for (const auto& card : d["cards"]) {
    std::string w = card["word"];
    for (char& ch : w) ch = char(std::tolower(ch));
    EXPECT_NE(mine.find(w + "\n"), std::string::npos) << w;
  }
}

}  // namespace
}  // namespace qs::app::test
