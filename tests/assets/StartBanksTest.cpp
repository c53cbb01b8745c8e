// The endless scene's start banks, read against the shipped word list at
// test time (the list is rebuilt now and then): every bank must open with
// enough everyday words of the start lengths, since the opening is made of
// the first of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/WordFrequency.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(qs::test::ReadAll(path));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(StartBanks, EachSpellsEnoughEverydayWordsToOpenWith) {
  const nlohmann::json scene = nlohmann::json::parse(
      qs::test::ReadAll(std::string(QS_ASSETS_DIR) + "/scenes/Endless_new.json"), nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  const nlohmann::json* picker = nullptr;
  for (const auto& o : scene["objects"])
    if (o.contains("components"))
      for (const auto& c : o["components"])
        if (c.value("type", "") == "LetterPicker") picker = &c;
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->contains("randomizedStartBanks"));
  const auto& banks = (*picker)["randomizedStartBanks"];
  ASSERT_GE(banks.size(), 8u) << "start banks to draw from";

  const auto zipf = qs::test::ZipfTable();
  ASSERT_GT(zipf.size(), 10000u) << "frequency table missing";
  const std::vector<std::string> words = Lines(std::string(QS_ASSETS_DIR) + "/words/words_en.txt");
  const size_t familiar = size_t(picker->value("openingFamiliarWords", 25));
  constexpr double kEveryday = 4.0;
  std::set<std::string> starts;
  for (const auto& b : banks) {
    const std::string sequence = b.at("letterBankString").get<std::string>();
    const std::string start = sequence.substr(0, size_t(b.value("startLettersCount", 5)));
    EXPECT_TRUE(starts.insert(start).second) << start << " is listed twice";
    std::set<char> letters;
    for (char c : start) letters.insert(char(std::tolower(static_cast<unsigned char>(c))));
    std::vector<std::string> opening;
    for (const std::string& w : words) {
      if (w.size() < 3 || w.size() > 4) continue;
      if (std::all_of(w.begin(), w.end(), [&](char c) { return letters.count(c) > 0; })) opening.push_back(w);
      if (opening.size() == familiar) break;
    }
    EXPECT_EQ(opening.size(), familiar) << start << " spells too few words of 3-4 letters";
    for (const std::string& w : opening) {
      EXPECT_GE(qs::test::ZipfOf(zipf, w), kEveryday) << start << " opens with " << w;
    }
  }
}

}  // namespace
