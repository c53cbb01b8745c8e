// The word pool: overlaps, the opening pool, the length rotation and word choice.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "tests/game/LetterPickerTest.h"

namespace qs::game::test {
namespace {

using LetterPickerOverlap = LetterPickerTest;
using LetterPickerOpening = LetterPickerTest;
using LetterPickerPool = LetterPickerTest;

// Comparing lengths lets a test fix the dealing order without naming words, since the shuffle
// decides which word of a given length comes first.
std::vector<size_t> Lengths(const std::vector<std::u16string>& words) {
  std::vector<size_t> out;
  for (const auto& w : words) out.push_back(w.size());
  return out;
}

// Replaces the pool and the run-time range, keeping the rest of the set-up.
void SetPool(LetterPicker* p, const std::vector<std::u16string>& pool, float minLen, float maxLen) {
  // The sequence, bank and locked letters are read back from p and handed in again unchanged. Bank
  // progress is not kept: the 0 restarts it.
  p->RestoreState(p->ActiveLetterBankString(), p->Bank(), p->RemainingLetters(), pool, 0, minLen, maxLen);
}

// The opening pairs as the rules describe them, the slow way: every ordered
// pair, sorted by overlap keeping their order, taken greedily.
std::optional<std::vector<WordPair>> ReferencePairs(const std::vector<std::u16string>& pool, int target) {
  // WordPair stores the two words in order, because overlap has a direction: TEA then EAT gives 2,
  // EAT then TEA gives 0. Both (i, j) and (j, i) are therefore tried.
  std::vector<WordPair> all;
  for (size_t i = 0; i < pool.size(); ++i)
    for (size_t j = 0; j < pool.size(); ++j) {
      if (i == j) continue;
      const int overlap = LetterPicker::GetOverlapLength(pool[i], pool[j]);
      if (overlap >= 2) all.push_back({pool[i], pool[j], overlap});
    }
  // No value means that no two words overlap at all. An empty vector means that pairs exist but
  // the target is 0 or less, so the loop below stops at once. The comparison test tells the two
  // apart.
  if (all.empty()) return std::nullopt;
  // The sort has to be stable: pairs of equal overlap keep their i, j order, so the earlier words
  // in the pool win ties. An unstable sort could pick other pairs and break the exact comparison.
  std::stable_sort(all.begin(), all.end(),
                   [](const WordPair& a, const WordPair& b) { return a.OverlapLength > b.OverlapLength; });
  std::set<std::u16string> used;
  std::vector<WordPair> taken;
  int chosen = 0;
  for (const WordPair& p : all) {
    if (chosen >= target) break;
    // A word belongs to one pair at most, so a strong pair taken early blocks every later pair
    // that shares a word with it.
    if (used.count(p.WordA) || used.count(p.WordB)) continue;
    taken.push_back(p);
    // The target counts words, not pairs, and a pair that meets a single open place counts as one.
    // With target 3 the first pair raises chosen from 0 to 2, the second from 2 to 3, so two pairs
    // are returned.
    chosen += chosen + 1 < target ? 2 : 1;
    used.insert(p.WordA);
    used.insert(p.WordB);
  }
  return taken;
}

// Two rules meet here. The usual one matches an ending of A with a beginning of B, and a single
// shared letter scores 0, as in EAT then TEA. The other counts the whole word when B is A
// reversed: AB then BA share only B end to start, yet score 2, and the palindrome TOT scores 3
// with itself.
TEST_F(LetterPickerOverlap, OverlapLengthOfOrderedWords) {
  struct Case {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"STOP", "POTS", 4},  // B is A backwards: the whole word counts
      {"SEAT", "EATS", 3},  // A's ending continued by B
      {"TEA", "EAT", 2},
      {"EAT", "TEA", 0},
      {"CAT", "TAR", 2},
      {"TREAT", "EAT", 0},  // EAT is the whole end
                            // of TREAT, which does
                            // not count
      {"CAT", "DOG", 0},
      {"TOT", "TOT", 3},
      {"AB", "BA", 2},
      {"EATS", "STEM", 2},
      {"TEAT", "EATS", 3},
      {"A", "A", 0},
      {"", "CAT", 0},
      {"CAT", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LetterPicker::GetOverlapLength(U(c.a), U(c.b)), c.expected) << c.a << " then " << c.b;
}

// The pair search avoids building every ordered pair; it must still take
// exactly the pairs the full sorted list would give, for any target count.
TEST_F(LetterPickerOverlap, PairSearchTakesWhatTheFullPairListGives) {
  // A fixed seed and plain remainders, rather than a standard distribution, give the same pools on
  // every platform, so a failing round can be repeated.
  std::mt19937 gen(7);
  int withPairs = 0, without = 0;
  for (int round = 0; round < 300; ++round) {
    // Small alphabets make shared endings and equal overlaps frequent, which puts the tie order to
    // the test. The five-letter alphabet gives sparser pools.
    const std::u16string alphabet = round % 3 == 0 ? u"AB" : (round % 3 == 1 ? u"ABC" : u"ABCDE");
    std::set<std::u16string> seen;
    std::vector<std::u16string> pool;
    // Sizes run from 0 to 29, so the empty pool is covered too. Dropping repeated words below can
    // leave fewer than size.
    const int size = int(gen() % 30);
    for (int k = 0; k < size; ++k) {
      std::u16string w;
      const int len = 1 + int(gen() % 7);
      for (int c = 0; c < len; ++c) w.push_back(alphabet[gen() % alphabet.size()]);
      if (seen.insert(w).second) pool.push_back(w);
    }
    // The targets -1 and 0 take no pair but must still report whether overlaps exist. 100 is out
    // of reach: 29 words form at most 14 separate pairs, so the search has to end by running out.
    for (int target : {-1, 0, 1, 2, 3, 4, 5, 8, 100}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " target " << target);
      const auto expected = ReferencePairs(pool, target);
      const auto actual = LetterPicker::PickOverlappingPairs(pool, target);
      ASSERT_EQ(actual.has_value(), expected.has_value());
      if (expected) {
        ASSERT_EQ(*actual, *expected);
        ++withPairs;
      } else {
        ++without;
      }
    }
  }
  // These counts keep the test from passing without having met both outcomes. They count
  // comparisons: each pool adds nine to one side, so more than 10 without pairs takes at least two
  // such pools.
  EXPECT_GT(withPairs, 100);
  EXPECT_GT(without, 10);
}

TEST_F(LetterPickerPool, NextWordIsTheFirstThatFitsAndMovesToTheBack) {
  // In the fractional case 3.99 and 4.99 become 3 and 4, so STEAM is passed over and TEAM is
  // taken. With range 5..5 nothing fits, and only the upper limit still holds: STEAMED is too
  // long, so TEA is taken although it is short. If even that fails, the front word is used.
  struct Case {
    const char* name;
    float minLen, maxLen;
    std::vector<std::u16string> pool;
    const char* expected;
    std::vector<std::u16string> after;
  } cases[] = {
      {"first in range", 3, 4, Us({"TEAM", "TEA", "DATE", "ATE"}), "TEAM",
       Us({"TEA", "DATE", "ATE", "TEAM"})},
      {"words outside the range keep their place", 4, 4, Us({"TEA", "ATE", "DATE", "TEAM"}), "DATE",
       Us({"TEA", "ATE", "TEAM", "DATE"})},
      {"fractional lengths round down", 3.99f, 4.99f, Us({"STEAM", "TEAM", "TEA"}), "TEAM",
       Us({"STEAM", "TEA", "TEAM"})},
      {"nothing in range: the first that is not too long", 5, 5, Us({"STEAMED", "TEA", "TEAM"}), "TEA",
       Us({"STEAMED", "TEAM", "TEA"})},
      {"only shorter words: the first", 5, 6, Us({"TEA", "TEAM", "ATE"}), "TEA", Us({"TEAM", "ATE", "TEA"})},
      {"only longer words: the first", 3, 3, Us({"TEAM", "DATES"}), "TEAM", Us({"DATES", "TEAM"})},
      {"a single word", 3, 4, Us({"TEA"}), "TEA", Us({"TEA"})},
  };
  LetterPicker* p = MakeWithWords(Lines({"tea"}), [](LetterPicker& lp) { lp.MAX_LEN = 8; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPool(p, c.pool, c.minLen, c.maxLen);
    EXPECT_EQ(p->GetRandomWord(), U(c.expected));
    // Only the chosen word moves; the others keep their relative order, so skipped words stay near
    // the front for a later, wider range.
    EXPECT_EQ(Ss(p->AvailableWords()), Ss(c.after));
  }

  // A static range ignores the grown run-time lengths.
  p->wordLengthGrowthMode = WordLengthGrowthMode::StaticRange;
  // The run-time range 5..6 would pick STEAM. Getting TEA shows that the range came from the
  // static settings instead.
  SetPool(p, Us({"STEAM", "TEA", "TEAM"}), 5, 6);
  EXPECT_EQ(p->GetRandomWord(), U("TEA"));
}

TEST_F(LetterPickerPool, AnEmptyPoolIsRebuiltByLengthRotation) {
  // Two words of each length 3..6 over the bank, and some it cannot spell.
  LetterPicker* p = MakeWithWords(
      Lines({"bad", "dab", "bead", "cede", "ebbed", "added", "beaded", "decade", "fox", "faded"}));
  // The run-time range is 3..4, yet the rebuilt pool below also holds lengths 5 and 6: the
  // rotation is not limited to the range the next word is drawn from.
  SetPool(p, {}, 3, 4);
  EXPECT_FALSE(p->IsInitialSetup());
  const auto w = p->GetRandomWord();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->size(), 3u);
  // The rotation ran 3, 4, 5, 6, 3, 4, 5, 6 and its first word went to the back.
  EXPECT_EQ(Lengths(p->AvailableWords()), (std::vector<size_t>{4, 5, 6, 3, 4, 5, 6, 3}));
  // Sorted because the order within a length is random. FOX and FADED are absent, as the bank has
  // no F.
  std::vector<std::string> pool = Ss(p->AvailableWords());
  std::sort(pool.begin(), pool.end());
  EXPECT_EQ(pool,
            (std::vector<std::string>{"ADDED", "BAD", "BEAD", "BEADED", "CEDE", "DAB", "DECADE", "EBBED"}));
}

// The lists alternate until one runs out, then the rest of the other follows in its own order: N1
// N2 N3 with E1 gives N1 E1 N2 N3.
TEST_F(LetterPickerPool, InterleaveAlternatingStartsWithANewWord) {
  struct Case {
    std::vector<std::u16string> fresh, existing;
    std::vector<std::u16string> expected;
  } cases[] = {
      {Us({"N1", "N2", "N3"}), Us({"E1"}), Us({"N1", "E1", "N2", "N3"})},
      {Us({"N1"}), Us({"E1", "E2", "E3"}), Us({"N1", "E1", "E2", "E3"})},
      {Us({"N1", "N2"}), Us({"E1", "E2"}), Us({"N1", "E1", "N2", "E2"})},
      {{}, Us({"E1", "E2"}), Us({"E1", "E2"})},
      {Us({"N1", "N2"}), {}, Us({"N1", "N2"})},
      {{}, {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ss(LetterPicker::InterleaveAlternating(c.fresh, c.existing)), Ss(c.expected));
}

TEST_F(LetterPickerPool, RoundRobinDealsShortestFirstInEveryPass) {
  // Each pass takes one word of every length in the range that still has any. Lengths 3 3 3 4 7
  // with range 3..4 deal 3 4, then 3, then 3, and the 7 follows at the end. Range 1..99 becomes
  // 3..8 here, so the 9s count as outside. For 5..4 the result matches a range of 5 alone, with
  // the 4s last.
  struct Case {
    const char* name;
    int minLen, maxLen;
    std::vector<size_t> lengths;
    std::vector<size_t> expected;
  } cases[] = {
      {"others go last", 3, 4, {3, 3, 3, 4, 7}, {3, 4, 3, 3, 7}},
      {"full range", 3, 6, {6, 5, 4, 3, 3, 6}, {3, 4, 5, 6, 3, 6}},
      {"range clamped to 3..MAX_LEN", 1, 99, {8, 9, 3, 9}, {3, 8, 9, 9}},
      {"end below the start", 5, 4, {4, 5, 5, 4}, {5, 5, 4, 4}},
      {"nothing to deal", 3, 6, {}, {}},
  };
  LetterPicker* p = MakeWithWords(Lines({"tea"}), [](LetterPicker& lp) { lp.MAX_LEN = 8; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> words;
    // Every word repeats a letter of its own (AAA, BBB and so on), so words of equal length stay
    // distinct and the sorted comparison below notices one that was lost or dealt twice.
    for (size_t i = 0; i < c.lengths.size(); ++i)
      words.push_back(std::u16string(c.lengths[i], char16_t(u'A' + i)));
    const auto dealt = p->BuildRoundRobinByLength(words, c.minLen, c.maxLen);
    EXPECT_EQ(Lengths(dealt), c.expected);
    auto sortedIn = words, sortedOut = dealt;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(sortedOut.begin(), sortedOut.end());
    EXPECT_EQ(sortedOut, sortedIn);
  }
  // The buckets are shuffled: the same words come out in more than one order.
  std::set<std::vector<std::u16string>> orders;
  // All five words have three letters and share one bucket, so only the shuffle can change their
  // order. Of 120 possible orders, the 20 seeds must show at least six.
  const auto words = Us({"ABC", "BCD", "CDE", "DEF", "EFG"});
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SharedRandom().Seed(seed);
    orders.insert(p->BuildRoundRobinByLength(words, 3, 4));
  }
  EXPECT_GT(orders.size(), 5u);
}

TEST_F(LetterPickerPool, ShuffleIsFisherYatesFromTheBackWithAGeneratorOfItsOwn) {
  std::vector<int> items(12);
  for (int i = 0; i < 12; ++i) items[size_t(i)] = i;
  for (uint32_t seed : {1u, 99u, 123456u}) {
    SCOPED_TRACE(seed);
    SharedRandom().Seed(seed);
    std::vector<int> shuffled = items;
    LetterPicker::Shuffle(shuffled);
    // Read straight after the shuffle, this value shows how far the shared source has moved. The
    // replay below must arrive at the same one.
    const uint32_t sharedAfter = SharedRandom().NextBits();

    SharedRandom().Seed(seed);
    std::mt19937 gen = SharedRandom().NewGenerator();
    std::vector<int> expected = items;
    size_t n = expected.size();
    while (n > 1) {
      // k is drawn from 0..n-1 before n goes down, so an item may stay where it is: with 12 items
      // the first draw is 0..11 and swaps into place 11. Another bound or one extra draw would
      // change every later swap.
      const size_t k = UniformBelow(gen, uint32_t(n));
      --n;
      std::swap(expected[n], expected[k]);
    }
    EXPECT_EQ(shuffled, expected);
    // Only the generator's seed came from the shared source.
    EXPECT_EQ(SharedRandom().NextBits(), sharedAfter);
  }
}

// A small dictionary over T, E, A, S, D where many words overlap.
const char* kOverlapList =
    "tea\neat\nate\nsat\nset\nsea\ndate\nseat\neast\neats\nteas\nsate\ntead\nsated\ndates\nstead\nads\n";

TEST_F(LetterPickerOpening, BestPairDependsOnlyOnTheBankAndTheListOrder) {
  std::optional<std::vector<WordPair>> expectedPair;
  std::set<std::vector<std::u16string>> openings;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    SharedRandom().Seed(seed);
    LetterPicker* p = MakeWithWords(kOverlapList, [](LetterPicker& lp) { lp.letterBankString = "TEASDXYZ"; });
    std::vector<std::u16string> spellable;
    // AllWordsForBank goes by the whole sequence, while the bank holds only the unlocked letters,
    // so words needing a locked one are left out. List order is kept, because ties between pairs
    // depend on it.
    for (const auto& w : p->AllWordsForBank())
      if (std::all_of(w.begin(), w.end(), [&](char16_t c) { return p->Bank().count(c) > 0; }))
        spellable.push_back(w);
    // Worked out for the first seed only. Later seeds are held to the same pair, which shows that
    // the random source has no say in it.
    if (!expectedPair) {
      expectedPair = ReferencePairs(spellable, 2);
      // The assertion has to come before front() is called below, which needs a value that is not
      // empty.
      ASSERT_TRUE(expectedPair && expectedPair->size() == 1u);
    }
    const WordPair& pair = expectedPair->front();

    const auto& pool = p->AvailableWords();
    ASSERT_EQ(pool.size(), spellable.size());
    const std::vector<std::u16string> opening(pool.begin(), pool.begin() + 5);
    EXPECT_NE(std::find(opening.begin(), opening.end(), pair.WordA), opening.end()) << S(pair.WordA);
    EXPECT_NE(std::find(opening.begin(), opening.end(), pair.WordB), opening.end()) << S(pair.WordB);
    // In the start range, lengths as even as they can be, dealt shortest first.
    std::map<size_t, int> counts;
    for (const auto& w : opening) ++counts[w.size()];
    // This check must come before counts[3] and counts[4] are read, because operator[] adds a
    // missing key and would hide a length that never occurred.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_LE(std::abs(counts[3] - counts[4]), 1);
    // Rebuilds the expected dealing from the counts alone. Three 3-letter and two 4-letter words
    // give 3 4 3 4 3; two and three give 3 4 3 4 4.
    std::vector<size_t> dealt;
    for (int pass = 0; dealt.size() < 5; ++pass)
      for (size_t len : {3u, 4u})
        if (counts[len] > pass) dealt.push_back(len);
    EXPECT_EQ(Lengths(opening), dealt);
    // The rest is every other spellable word once.
    auto sortedPool = pool, sortedSpellable = spellable;
    std::sort(sortedPool.begin(), sortedPool.end());
    std::sort(sortedSpellable.begin(), sortedSpellable.end());
    EXPECT_EQ(sortedPool, sortedSpellable);
    openings.insert(opening);
    // Each seed needs a picker of its own, and the single-instance slot must be free before the
    // next one is made.
    Drop(p);
  }
  EXPECT_GT(openings.size(), 1u);  // only the pair is fixed
}

TEST_F(LetterPickerOpening, WithoutOverlapsOrEnoughWordsThePlainRotationIsUsed) {
  // In the first case the rotation deals two words of each length from 3 to 6. In the second, five
  // words cannot fill an opening sized for six start letters, so all five are simply dealt: 3 4 5,
  // then 3 4.
  struct Case {
    const char* name;
    std::string list;
    const char* sequence;
    int startLetters;
    std::vector<size_t> lengths;
  } cases[] = {
      // Every word starts with AB and none ends in BA or has AB further in.
      {"no two words overlap",
       Lines({"abe", "abd", "abce", "abde", "abcde", "abedc", "abccde", "abddec"}),
       "ABCDE",
       5,
       {3, 4, 5, 6, 3, 4, 5, 6}},
      {"fewer words than the opening needs",
       Lines({"tea", "eat", "teas", "eats", "stead"}),
       "TEASDB",
       6,
       {3, 4, 5, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetterPicker* p = MakeWithWords(c.list, [&](LetterPicker& lp) {
      lp.letterBankString = c.sequence;
      lp.startLettersCount = c.startLetters;
    });
    EXPECT_EQ(Lengths(p->AvailableWords()), c.lengths);
    EXPECT_FALSE(p->IsInitialSetup());
    Drop(p);
  }

  LetterPicker* p = MakeWithWords(Lines({"tea", "eat"}));
  // A word passed twice still ends up in the pool once.
  ASSERT_TRUE(p->TryCreateShuffledTopPool(Us({"SEAT", "TEA", "EATS", "TEA", "SEAT", "ATE", "EAT", "SAT"})));
  std::vector<std::string> pool = Ss(p->AvailableWords());
  std::sort(pool.begin(), pool.end());
  EXPECT_EQ(pool, (std::vector<std::string>{"ATE", "EAT", "EATS", "SAT", "SEAT", "TEA"}));

  // Declared with plain auto, this is a copy and not a view of the live pool, so the last check
  // proves that both refused calls left the pool untouched.
  const auto before = p->AvailableWords();
  // With a start count of 1, a single word would be enough for the opening, which leaves the
  // overlap target as the reason for the refusal.
  p->startLettersCount = 1;
  EXPECT_FALSE(p->TryCreateShuffledTopPool(Us({"TEA"})));  // fewer words than the overlap target
  EXPECT_FALSE(p->TryCreateShuffledTopPool({}));
  EXPECT_EQ(p->AvailableWords(), before);
}

TEST_F(LetterPickerOpening, OverlapTargetSizesTheOverlappingPart) {
  struct Case {
    // The opening holds five words until the target exceeds that: targets 0, 1 and 3 leave it at
    // five, 7 raises it to seven.
    int target;
    size_t openingSize;
  } cases[] = {{0, 5}, {1, 5}, {3, 5}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    LetterPicker* p = Make();
    ASSERT_TRUE(Apply(*p, {{"OVERLAP_TARGET_COUNT", c.target}}));
    p->MAX_LEN = 6;
    std::vector<std::u16string> spellable =
        Us({"TEA", "EAT", "ATE", "SAT", "SET", "SEA", "DATE", "SEAT", "EAST", "EATS", "TEAS", "SATE", "TEAD",
            "SATED", "DATES", "STEAD"});
    ASSERT_TRUE(p->TryCreateShuffledTopPool(spellable));
    const auto& pool = p->AvailableWords();
    ASSERT_EQ(pool.size(), spellable.size());
    // The pairs are sought among the words the start wave can deal.
    int startMin = 0, startMax = 0;
    p->GetStartWordLengthRange(startMin, startMax);
    std::vector<std::u16string> dealable;
    for (const auto& w : spellable)
      if (int(w.size()) >= startMin && int(w.size()) <= startMax) dealable.push_back(w);
    const auto pairs = ReferencePairs(dealable, c.target);
    // This holds for target 0 as well: the reference then returns an empty list rather than no
    // value, and no word is required in the opening.
    ASSERT_TRUE(pairs);
    std::vector<std::u16string> chosen;
    for (const auto& pr : *pairs) {
      chosen.push_back(pr.WordA);
      // With an odd target the last pair gives only its first word. For target 3 the first pair
      // adds two words and the second only WordA; for target 1 a single word is expected.
      if (int(chosen.size()) < c.target) chosen.push_back(pr.WordB);
    }
    const std::vector<std::u16string> opening(pool.begin(), pool.begin() + std::ptrdiff_t(c.openingSize));
    for (const auto& w : chosen)
      EXPECT_NE(std::find(opening.begin(), opening.end(), w), opening.end()) << S(w);
    Drop(p);
  }
}

TEST_F(LetterPickerOpening, SpreadBalancedWordsKeepLengthsEvenWithinTheStartRange) {
  LetterPicker* p = MakeWithWords(Lines({"tea"}));  // start range 3..4
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    SharedRandom().Seed(seed);
    // The top starts with two 4-letter words. The first two additions must be 3-letter words to
    // reach two of each, and the third may be either length, so the counts end 3 to 2 one way or
    // the other.
    std::vector<std::u16string> top = Us({"TEAM", "DATE"});
    std::vector<std::u16string> candidates = Us({"SEAT", "STEAMS", "TEA", "EAT", "SAT", "ATE"});
    p->AddSpreadBalancedWords(top, candidates, 3);
    // Stops the test before top[2] and top[3] are read from a list that is too short.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(candidates.size(), 3u);
    std::map<size_t, int> counts;
    for (const auto& w : top) ++counts[w.size()];
    // Two 3-letter words first, then either length; never the 6-letter one.
    EXPECT_EQ(top[2].size(), 3u);
    EXPECT_EQ(top[3].size(), 3u);
    EXPECT_EQ(counts[6], 0);
    EXPECT_LE(std::abs(counts[3] - counts[4]), 1);
    // Whatever was not taken stays a candidate, in order.
    for (const auto& w : candidates) EXPECT_EQ(std::count(top.begin(), top.end(), w), 0) << S(w);
  }
  // Out-of-range words are taken when nothing else is left.
  std::vector<std::u16string> top = Us({"TEA"});
  // Five words are asked for but only two exist. Both move over although six letters is outside
  // 3..4, and the call ends when the candidates run out.
  std::vector<std::u16string> candidates = Us({"STEAMS", "TEAMED"});
  p->AddSpreadBalancedWords(top, candidates, 5);
  EXPECT_EQ(top.size(), 3u);
  EXPECT_TRUE(candidates.empty());
  // Nothing needed, nothing moves.
  top = Us({"TEA"});
  candidates = Us({"EAT"});
  p->AddSpreadBalancedWords(top, candidates, 0);
  EXPECT_EQ(top.size(), 1u);
  EXPECT_EQ(candidates.size(), 1u);
}

}  // namespace
}  // namespace qs::game::test
