// The opening words are chosen so that two of them overlap; in the shipped
// scene the start wave deals that pair. Runs open differently: a start bank
// is drawn per run and the opening is made of that bank's everyday words.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "EndlessPlay.h"
#include "game/words/LetterPicker.h"

namespace qs::app::test {
namespace {

class OpeningDeal : public EndlessPlay {};

TEST_F(OpeningDeal, TheStartWaveDealsTheOpeningsOverlappingPair) {
  for (uint32_t seed : {1u, 7u, 42u, 99u}) {
    Open(seed);
    game::LetterPicker* lp = game::LetterPicker::Instance();
    ASSERT_TRUE(lp);
    const size_t n = size_t(lp->startLettersCount);
    ASSERT_GE(lp->AvailableWords().size(), n);
    const std::vector<std::u16string> opening(lp->AvailableWords().begin(),
                                              lp->AvailableWords().begin() + long(n));
    int best = 0;
    for (const auto& a : opening)
      for (const auto& b : opening)
        if (a != b) best = std::max(best, game::LetterPicker::GetOverlapLength(a, b));
    ASSERT_GE(best, 2) << "seed " << seed << ": two opening words overlap";
    Wait(2.5f);
    std::set<std::u16string> dealt;
    for (auto* c : cards().Cards()) dealt.insert(c->Word());
    bool pairDealt = false;
    for (const auto& a : opening)
      for (const auto& b : opening)
        if (a != b && game::LetterPicker::GetOverlapLength(a, b) == best && dealt.count(a) && dealt.count(b))
          pairDealt = true;
    EXPECT_TRUE(pairDealt) << "seed " << seed << ": the best-overlapping opening words are dealt";
  }
}

// SUBTLEX-US Zipf values (log10 of occurrences per billion words; the corpus
// has 51 million), read from the table the word list is built from.
std::map<std::string, double> ZipfTable() {
  std::map<std::string, double> out;
  std::ifstream in(std::string(QS_SOURCE_DIR) + "/tools/words/frequency/subtlex-us.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word;
    double count = 0;
    if (!(fields >> word >> count)) continue;
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    out[word] = std::log10(count * 1e9 / 51e6);
  }
  return out;
}

// What the start wave actually deals over many runs: no word opens too many
// of them, and every card is an everyday word.
TEST_F(OpeningDeal, RunsOpenWithVariedEverydayWords) {
  const auto zipf = ZipfTable();
  ASSERT_GT(zipf.size(), 10000u) << "frequency table missing";
  constexpr int kRuns = 100;
  constexpr double kEveryday = 4.0;
  std::map<std::string, int> openings;  // word -> runs it opened
  std::set<std::u16string> banks;
  for (uint32_t seed = 1; seed <= kRuns; ++seed) {
    Open(seed);
    Wait(2.5f);
    banks.insert(game::LetterPicker::Instance()->GetBankDisplay());
    std::set<std::string> dealt;
    for (auto* c : cards().Cards()) dealt.insert(game::ToUtf8(c->Word()));
    ASSERT_GE(dealt.size(), 5u) << "seed " << seed;
    for (const std::string& w : dealt) {
      ++openings[w];
      auto z = zipf.find(w);
      EXPECT_GE(z == zipf.end() ? 0.0 : z->second, kEveryday) << "seed " << seed << " opens with " << w;
    }
  }
  EXPECT_GE(banks.size(), 8u) << "start banks drawn";
  for (const auto& [word, runs] : openings)
    EXPECT_LE(runs, kRuns * 40 / 100) << word << " opens " << runs << " runs";
}

}  // namespace
}  // namespace qs::app::test
