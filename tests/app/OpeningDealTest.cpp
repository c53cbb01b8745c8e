// The opening words are chosen so that two of them overlap; in the shipped
// scene the start wave deals that pair. Runs open differently: a start bank
// is drawn per run and the opening is made of that bank's everyday words.
#include <map>
#include <set>

#include "EndlessPlay.h"
#include "game/words/LetterPicker.h"
#include "support/WordFrequency.h"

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

// What the start wave actually deals over many runs: no word opens too many
// of them, and every card is an everyday word.
TEST_F(OpeningDeal, RunsOpenWithVariedEverydayWords) {
  const auto zipf = qs::test::ZipfTable();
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
      EXPECT_GE(qs::test::ZipfOf(zipf, w), kEveryday) << "seed " << seed << " opens with " << w;
    }
  }
  EXPECT_GE(banks.size(), 8u) << "start banks drawn";
  for (const auto& [word, runs] : openings)
    EXPECT_LE(runs, kRuns * 40 / 100) << word << " opens " << runs << " runs";
}

}  // namespace
}  // namespace qs::app::test
