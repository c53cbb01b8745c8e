// The opening words are chosen so that two of them overlap; in the shipped
// scene the start wave deals that pair.
#include <set>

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

}  // namespace
}  // namespace qs::app::test
