// The shipped word list: the game trims, upper-cases and filters every line,
// but a list that relies on that filter hides words from us (a stray space or
// capital) or ships what we meant to keep out. These tests hold the file to
// the format the builder promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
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

// A blocklist file as {word: category}. '#' starts a comment, "[name]" opens
// a category, phrases are skipped because no list entry can hold a space.
// The maintained list has no categories.
std::map<std::string, std::string> blocklist(const std::string& path) {
  std::map<std::string, std::string> out;
  std::string category = "maintained list";
  for (std::string line : splitLines(readAll(path))) {
    line = line.substr(0, line.find('#'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      category = line.substr(1, line.size() - 2);
      continue;
    }
    if (!line.empty() && line.find(' ') == std::string::npos) out.emplace(line, category);
  }
  return out;
}

bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

std::vector<std::string> plurals(const std::string& w) {
  const auto ends = [&](const char* s) { return w.size() >= std::strlen(s) && w.ends_with(s); };
  std::vector<std::string> out = {w + "s"};
  if (ends("s") || ends("x") || ends("z") || ends("ch") || ends("sh") || ends("o")) out.push_back(w + "es");
  if (w.size() > 1 && w.back() == 'y' && !isVowel(w[w.size() - 2]))
    out.push_back(w.substr(0, w.size() - 1) + "ies");
  return out;
}

// Every ending English puts on a word, written out independently of the
// builder: plural and third person (-s, -es, -ies), past (-ed, -d, -ied),
// -ing, -er and -est, with a doubled final consonant, plurals of the -er and
// -ing forms. Possessives are the word itself in a list of a-z words.
std::set<std::string> inflectionsOf(const std::string& w) {
  std::set<std::string> out;
  std::vector<std::string> stems = {w};
  const std::size_t n = w.size();
  if (n >= 3 && !isVowel(w[n - 1]) && w[n - 1] != 'w' && w[n - 1] != 'x' && w[n - 1] != 'y' &&
      isVowel(w[n - 2]) && !isVowel(w[n - 3]))
    stems.push_back(w + w.back());
  if (w.back() == 'e') {
    stems.push_back(w.substr(0, n - 1));
    if (w.ends_with("ie")) out.insert(w.substr(0, n - 2) + "ying");
  }
  if (n > 1 && w.back() == 'y' && !isVowel(w[n - 2])) stems.push_back(w.substr(0, n - 1) + "i");
  for (const std::string& s : stems)
    for (const char* end : {"ed", "er", "est"}) out.insert(s + end);
  for (const std::string& s : stems)
    if (!s.ends_with("i")) out.insert(s + "ing");
  out.insert(w + "ing");
  for (const std::string& p : plurals(w)) out.insert(p);
  for (const std::string& f : std::vector<std::string>(out.begin(), out.end()))
    if (f.ends_with("er") || f.ends_with("ing"))
      for (const std::string& p : plurals(f)) out.insert(p);
  out.erase(w);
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

// Every blocked word is out with all its inflections: "sissy" also takes
// "sissies", "kill" takes "killers". That a kept word could spell the same
// form spares nothing ("rap" could make "raped"); only the exclusion list's
// [keep] section names a word of its own that stays ("spiced", "peer").
// [typos] and [archaic] entries are single forms; the endings are written out
// here independently of the builder.
TEST_F(WordList, KeepsOutEveryBlockedWordWithItsInflections) {
  const std::string dir = std::string(QS_SOURCE_DIR) + "/tools/words/blocklist/";
  std::map<std::string, std::string> blocked = blocklist(dir + "naughty-words-en.txt");
  for (const auto& [w, category] : blocklist(dir + "quillsong-exclude.txt")) blocked.emplace(w, category);
  ASSERT_GT(blocked.size(), 300u) << "blocklists not found under " << dir;
  std::set<std::string> keep;
  for (const auto& [w, category] : blocked)
    if (category == "keep") keep.insert(w);

  const std::set<std::string> listed(words().begin(), words().end());
  for (const auto& [w, category] : blocked) {
    if (category == "keep") continue;
    EXPECT_EQ(listed.count(w), 0u) << w << " is on a blocklist (" << category << ")";
    if (category == "typos" || category == "archaic") continue;
    for (const auto& f : inflectionsOf(w))
      if (listed.count(f) && !keep.count(f))
        ADD_FAILURE() << f << " is an inflection of the blocked " << w << " (" << category << ")";
  }
}

// Forms that slipped through the old exact-match filter, one per ending.
TEST_F(WordList, HasNoneOfTheFormsThatOnceLeaked) {
  const std::set<std::string> listed(words().begin(), words().end());
  for (const char* w : {"sissies", "fatties", "pussies", "killers", "killings", "murdered", "stabbing",
                        "bloodier", "drunker", "drunkest", "gorier", "lynches", "nooses", "rapists",
                        // and an irregular form, and words no list named before
                        "slain", "moron", "naked", "thy"})
    EXPECT_EQ(listed.count(w), 0u) << w;
  // and the words of their own that look like one stay
  for (const char* w : {"spiced", "peer", "scatter", "paper", "super", "supper", "mass", "wives"})
    EXPECT_EQ(listed.count(w), 1u) << w << " went missing";
}

// One spelling of each variant pair, the one American speakers use.
TEST_F(WordList, KeepsOneSpellingOfEachVariantPair) {
  const std::set<std::string> listed(words().begin(), words().end());
  const std::pair<const char*, const char*> pairs[] = {{"dialogue", "dialog"}, {"disk", "disc"},
                                                       {"burned", "burnt"},    {"gray", "grey"},
                                                       {"color", "colour"},    {"center", "centre"}};
  for (const auto& [kept, dropped] : pairs) {
    EXPECT_EQ(listed.count(kept), 1u) << kept;
    EXPECT_EQ(listed.count(dropped), 0u) << dropped;
  }
}

// SUBTLEX-US counts as the builder reads them, as Zipf values: log10 of
// occurrences per billion words (the corpus has 51 million), so 3 is one in a
// million and a word seen once scores 1.3.
std::map<std::string, double> zipfTable() {
  std::map<std::string, double> out;
  for (const std::string& line :
       splitLines(readAll(std::string(QS_SOURCE_DIR) + "/tools/words/frequency/subtlex-us.txt"))) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string word;
    double count = 0;
    if (!(in >> word >> count)) continue;
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    out[word] = std::log10(count * 1e9 / 51e6);
  }
  return out;
}

double zipfOf(const std::map<std::string, double>& table, const std::string& w) {
  auto it = table.find(w);
  return it == table.end() ? 0.0 : it->second;
}

// Familiar words come first (the card pool and the opening pair favour the
// top of the list); a rarer word comes after all of them.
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

// The first cards of a run come from the top of the list, filtered to the
// scene's opening letters and lengths: every one of them must be a word a
// child says, not merely one the dictionary knows.
TEST_F(WordList, OpensTheEndlessRunWithEverydayWords) {
  const nlohmann::json scene =
      nlohmann::json::parse(readAll(std::string(QS_ASSETS_DIR) + "/scenes/Endless_new.json"), nullptr, false);
  ASSERT_FALSE(scene.is_discarded()) << "Endless_new.json does not parse";
  const nlohmann::json* picker = nullptr;
  const std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
    if (picker) return;
    if (j.is_object() && j.value("type", "") == "LetterPicker") picker = &j;
    if (j.is_structured())
      for (const auto& child : j) find(child);
  };
  find(scene);
  ASSERT_NE(picker, nullptr) << "no LetterPicker in Endless_new.json";
  const std::string bank = picker->value("letterBankString", std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  const std::size_t start = std::size_t(picker->value("startLettersCount", 5));
  const std::size_t minLen = std::size_t(picker->value("startMinWordLength", 3));
  const std::size_t maxLen = std::size_t(picker->value("startMaxWordLength", 4));
  std::set<char> letters;
  for (std::size_t i = 0; i < std::min(start, bank.size()); ++i)
    letters.insert(char(std::tolower(static_cast<unsigned char>(bank[i]))));

  const auto zipf = zipfTable();
  ASSERT_GT(zipf.size(), 10000u) << "frequency table missing";
  constexpr std::size_t kOpening = 30;
  constexpr double kEveryday = 4.0;  // about ten in a million words and more
  std::vector<std::string> opening;
  for (const auto& w : words()) {
    if (w.size() < minLen || w.size() > maxLen) continue;
    if (!std::all_of(w.begin(), w.end(), [&](char c) { return letters.count(c) > 0; })) continue;
    opening.push_back(w);
    if (opening.size() == kOpening) break;
  }
  ASSERT_EQ(opening.size(), kOpening) << "the opening letters spell too few words";
  for (const auto& w : opening)
    EXPECT_GE(zipfOf(zipf, w), kEveryday) << w << " opens a run but is not everyday";
}

// The figures a reviewer reads: words per length, and in a fixed random
// sample the share of rare words (seen fewer than five times in the 51
// million words of the corpus, Zipf below 2). A review of the old list found
// about 5 % of a sample unknown to a casual player; this keeps it well under.
TEST_F(WordList, PrintsItsSampleFigures) {
  std::map<std::size_t, int> byLength;
  for (const auto& w : words()) ++byLength[w.size()];
  std::ostringstream figures;
  figures << "words per length:";
  for (const auto& [len, n] : byLength) figures << " " << len << ":" << n;
  figures << " all:" << words().size() << "\n";

  const auto zipf = zipfTable();
  ASSERT_GT(zipf.size(), 10000u) << "frequency table missing";
  std::vector<std::string> pool = words();
  uint32_t state = 15;  // a fixed xorshift stream: the same sample everywhere
  constexpr std::size_t kSample = 400;
  int rare = 0, belowLine = 0;
  for (std::size_t i = 0; i < kSample && i < pool.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    std::swap(pool[i], pool[i + state % (pool.size() - i)]);
    const double z = zipfOf(zipf, pool[i]);
    if (z < 2.0) ++rare;
    if (z < 2.5) ++belowLine;
  }
  figures << "sample of " << kSample << ": rare (Zipf < 2) " << rare << " (" << 100.0 * rare / kSample
          << " %), below 2.5 on its own count " << belowLine << " (" << 100.0 * belowLine / kSample << " %)";
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
  EXPECT_LT(100.0 * rare / kSample, 2.0) << figures.str();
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
