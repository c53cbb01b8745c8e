// The measured table of docs/levels.md against the level scenes: it must
// describe the levels as they ship (a level changed without measuring it
// again fails here), every level is lost by the autoplayer in at most half
// its tries, and the loss rate rises level by level except on a rest level
// whose note says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/WordFrequency.h"

namespace {

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(row.substr(1));
  while (std::getline(in, cell, '|')) {
    const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
  }
  return out;
}

struct SceneFacts {
  int segments = 0, locked = 0, minLen = 0, maxLen = 0;
};

SceneFacts ReadScene(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "/scenes/Level_%02d.json", level);
  const nlohmann::json scene =
      nlohmann::json::parse(qs::test::ReadAll(std::string(QS_ASSETS_DIR) + name), nullptr, false);
  SceneFacts f;
  if (scene.is_discarded()) return f;
  for (const auto& o : scene["objects"]) {
    const std::string n = o.value("name", "");
    if (n == "Bar" && o.contains("children")) f.segments = int(o["children"].size());
    if (n == "Board" && o.contains("board"))
      for (const auto& row : o["board"]["rows"])
        for (char c : row.get<std::string>()) f.locked += c == 'o';
    if (n == "LetterPicker")
      for (const auto& c : o["components"]) {
        f.minLen = c.value("startMinWordLength", 3);
        f.maxLen = c.value("startMaxWordLength", 4);
      }
  }
  return f;
}

TEST(LevelTable, DescribesTheShippedLevelsAndRisesInDifficulty) {
  const std::string doc = qs::test::ReadAll(std::string(QS_SOURCE_DIR) + "/docs/levels.md");
  const size_t begin = doc.find("<!-- measured levels: begin");
  const size_t end = doc.find("<!-- measured levels: end -->");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::istringstream table(doc.substr(begin, end - begin));
  std::string line;
  int expected = 1;
  double lastLoss = 0;
  while (std::getline(table, line)) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| level", 0) == 0) continue;
    const std::vector<std::string> c = Cells(line);
    ASSERT_EQ(c.size(), 9u) << line;
    const int level = std::stoi(c[0]);
    ASSERT_EQ(level, expected++) << "levels in order, none left out";
    const SceneFacts s = ReadScene(level);
    EXPECT_EQ(std::stoi(c[2]), s.locked) << "level " << level << " locked tiles";
    EXPECT_EQ(std::stoi(c[3]), s.segments) << "level " << level << " bar";
    EXPECT_EQ(c[5], std::to_string(s.minLen) + "-" + std::to_string(s.maxLen)) << "level " << level;
    const double loss = std::stod(c[6]);
    EXPECT_LE(loss, 50.0) << "level " << level;
    const bool rest = c[8].rfind("rest: ", 0) == 0 && c[8].size() > 6;
    if (!rest) {
      EXPECT_GE(loss, lastLoss) << "level " << level << " is easier than the level before it";
      lastLoss = std::max(lastLoss, loss);
    }
  }
  int scenes = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(QS_ASSETS_DIR) + "/scenes"))
    scenes += e.path().filename().string().rfind("Level_", 0) == 0;
  EXPECT_EQ(expected - 1, scenes) << "every level scene is measured";
}

}  // namespace
