// The shipped word list: the game trims, upper-cases and filters every line,
// but a list that relies on that filter hides words from us (a stray space or
// capital) or ships what we meant to keep out. These tests hold the file to
// the format the builder promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Words of a blocklist file; '#' starts a comment, phrases are skipped
// because no list entry can hold a space.
std::set<std::string> blocklist(const std::string& path) {
  std::set<std::string> out;
  for (std::string line : splitLines(readAll(path))) {
    line = line.substr(0, line.find('#'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty() && line.find(' ') == std::string::npos) out.insert(line);
  }
  return out;
}

class WordList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new std::string(readAll(std::string(QS_ASSETS_DIR) + "/words/words_en.txt"));
    words_ = new std::vector<std::string>(splitLines(*text_));
  }
  static void TearDownTestSuite() {
    delete text_;
    delete words_;
  }
  static const std::vector<std::string>& words() { return *words_; }
  static const std::string& text() { return *text_; }

  std::size_t indexOf(const std::string& w) const {
    return std::size_t(std::find(words().begin(), words().end(), w) - words().begin());
  }

 private:
  static inline std::string* text_ = nullptr;
  static inline std::vector<std::string>* words_ = nullptr;
};

TEST_F(WordList, IsPlainLowerCaseLettersOfThreeToEight) {
  ASSERT_FALSE(words().empty()) << "assets/words/words_en.txt is missing or empty";
  EXPECT_EQ(text().find('\r'), std::string::npos) << "line endings must be LF only";
  EXPECT_EQ(text().back(), '\n');
  for (std::size_t i = 0; i < words().size(); ++i) {
    const std::string& w = words()[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": '" + w + "'");
    ASSERT_GE(w.size(), 3u);
    ASSERT_LE(w.size(), 8u);
    ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
  }
}

// The game drops a later duplicate after upper-casing; a duplicate in the file
// would only waste space, but it usually means the builder merged lists wrongly.
TEST_F(WordList, HasNoDuplicatesIgnoringCase) {
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < words().size(); ++i) {
    auto [it, fresh] = seen.emplace(upper(words()[i]), i + 1);
    EXPECT_TRUE(fresh) << words()[i] << " on line " << i + 1 << " repeats line " << it->second;
  }
}

TEST_F(WordList, KeepsOutEveryBlockedWord) {
  const std::string dir = std::string(QS_SOURCE_DIR) + "/tools/words/blocklist/";
  std::set<std::string> blocked = blocklist(dir + "naughty-words-en.txt");
  for (const auto& w : blocklist(dir + "quillsong-exclude.txt")) blocked.insert(w);
  ASSERT_GT(blocked.size(), 100u) << "blocklists not found under " << dir;
  for (const auto& w : words()) EXPECT_EQ(blocked.count(w), 0u) << w << " is on a blocklist";
}

// Familiar words come first (the card pool and the opening pair favour the
// top of the list); a rare word comes after all of them.
TEST_F(WordList, PutsCommonWordsBeforeRareOnes) {
  const std::vector<std::string> common = {"the",   "and",   "word",   "play",  "card",
                                           "house", "water", "letter", "friend"};
  const std::vector<std::string> rare = {"aardvark", "quagmire", "zinc", "kelp", "gnaw"};
  std::size_t lastCommon = 0;
  for (const auto& w : common) {
    std::size_t i = indexOf(w);
    ASSERT_LT(i, words().size()) << w << " is missing";
    lastCommon = std::max(lastCommon, i);
  }
  for (const auto& w : rare) {
    std::size_t i = indexOf(w);
    ASSERT_LT(i, words().size()) << w << " is missing";
    EXPECT_GT(i, lastCommon) << w << " is listed before a common word";
  }
}

// With the default letter sequence and the default longest word (6), the
// card pool deals lengths round-robin from 3 upwards; each length needs a
// good supply or the rotation runs dry early.
TEST_F(WordList, SuppliesEveryLengthTheGameDeals) {
  std::map<std::size_t, int> byLength;
  for (const auto& w : words()) ++byLength[w.size()];
  for (std::size_t len = 3; len <= 8; ++len)
    EXPECT_GE(byLength[len], 300) << "words of " << len << " letters";
}

TEST_F(WordList, CarriesItsLicenceNotice) {
  const std::string licence = readAll(std::string(QS_ASSETS_DIR) + "/words/LICENSE-scowl.txt");
  EXPECT_NE(licence.find("Kevin Atkinson"), std::string::npos);
  EXPECT_NE(licence.find("Permission to use, copy, modify, distribute and sell"), std::string::npos);
}

}  // namespace
