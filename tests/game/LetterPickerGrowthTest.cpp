// Growth on level-up: the length range, fractional letter progress and the
// words a new letter weaves into the pool.
#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/LetterPickerTest.h"

namespace qs::game::test {
namespace {

using LetterPickerGrowth = LetterPickerTest;

// Bank ABCDE; every later letter X makes exactly one new word, BAX.
const char* kSequence = "ABCDEFGHIJKLM";
std::string GrowthList() {
  std::string list = "bad\ncab\ndab\nbead\n";
  for (char c = 'f'; c <= 'm'; ++c) list += std::string("ba") + c + "\n";
  return list;
}

TEST_F(LetterPickerGrowth, FiveStepsOfTwoTenthsUnlockALetterAtExactlyOne) {
  LetterPicker* p = MakeWithWords(GrowthList(), [](LetterPicker& lp) { lp.letterBankString = kSequence; });
  ASSERT_EQ(p->Bank().size(), 5u);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    for (int step = 1; step <= 4; ++step) {
      p->OnLevelUp();
      EXPECT_EQ(p->Bank().size(), size_t(4 + round)) << "step " << step;
      EXPECT_LT(p->BankProgress(), 1.0f);
    }
    // 0.2f added five times is exactly 1 in 32-bit arithmetic: the fifth unlocks.
    p->OnLevelUp();
    EXPECT_EQ(p->Bank().size(), size_t(5 + round));
    EXPECT_EQ(p->BankProgress(), 0.0f);
  }
  EXPECT_EQ(p->RemainingLetters().size(), 8u - 3u);
}

TEST_F(LetterPickerGrowth, LengthRangeGrowsByWholeSteps) {
  // Start 3..4, end +0.3 per level-up, MAX_LEN 6: 4.3, 4.6, 4.9, 5.2, 5.5, 5.8, 6.1.
  const int expectedMax[] = {4, 4, 4, 5, 5, 5, 6, 6};
  LetterPicker* p = MakeWithWords(GrowthList());
  for (int level = 0; level < 8; ++level) {
    p->OnLevelUp();
    int lo = 0, hi = 0;
    p->GetCurrentWordLengthRange(lo, hi);
    EXPECT_EQ(lo, 3) << "level-up " << level + 1;
    EXPECT_EQ(hi, expectedMax[level]) << "level-up " << level + 1;
  }
  EXPECT_EQ(p->RuntimeMaxWordLength(), 6.0f);
  Drop(p);

  p = MakeWithWords(GrowthList(), [](LetterPicker& lp) {
    lp.wordLengthGrowthMode = WordLengthGrowthMode::StaticRange;
    lp.maxWordLengthDeltaPerLevel = 1;
  });
  for (int level = 0; level < 5; ++level) p->OnLevelUp();
  int lo = 0, hi = 0;
  p->GetCurrentWordLengthRange(lo, hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 4);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 4.0f);
  Drop(p);

  // The start may overtake the end; the end is pulled along.
  p = MakeWithWords(GrowthList(), [](LetterPicker& lp) {
    lp.minWordLengthDeltaPerLevel = 1.5f;
    lp.maxWordLengthDeltaPerLevel = 0;
  });
  p->OnLevelUp();
  EXPECT_EQ(p->RuntimeMinWordLength(), 4.5f);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 4.5f);
  p->OnLevelUp();
  p->OnLevelUp();
  EXPECT_EQ(p->RuntimeMinWordLength(), 6.0f);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 6.0f);
}

TEST_F(LetterPickerGrowth, CurvesFollowTheUnlockedCells) {
  LetterPicker* p = MakeWithWords(GrowthList(), [](LetterPicker& lp) {
    lp.letterBankString = kSequence;
    lp.lettersGrowthMode = LettersGrowthMode::CurveByUnlockedTiles;
    lp.wordLengthGrowthMode = WordLengthGrowthMode::DeltaPerLevelByUnlockedTilesCurve;
  });
  AddTiles(15);  // no board: the tiles in the scene count
  EXPECT_EQ(p->GetUnlockedTilesCount(), 15);
  p->OnLevelUp();
  // The default curves at 15 cells: letters 0.5, start +0.15, end +0.4.
  EXPECT_FLOAT_EQ(p->BankProgress(), 0.5f);
  EXPECT_FLOAT_EQ(p->RuntimeMinWordLength(), 3.15f);
  EXPECT_FLOAT_EQ(p->RuntimeMaxWordLength(), 4.4f);

  // Amounts below zero count as zero: nothing shrinks.
  p->lettersPerStepByUnlockedTiles = Curve::Linear(0, -1, 30, -1);
  p->minWordLengthDeltaByUnlockedTiles = Curve::Linear(0, -2, 30, -2);
  p->maxWordLengthDeltaByUnlockedTiles = Curve::Linear(0, -2, 30, -2);
  p->OnLevelUp();
  EXPECT_FLOAT_EQ(p->BankProgress(), 0.5f);
  EXPECT_FLOAT_EQ(p->RuntimeMinWordLength(), 3.15f);
  EXPECT_FLOAT_EQ(p->RuntimeMaxWordLength(), 4.4f);
  p->lettersGrowthMode = LettersGrowthMode::ConstantPerStep;
  p->lettersPerLevel = -3;
  p->OnLevelUp();
  EXPECT_FLOAT_EQ(p->BankProgress(), 0.5f);
}

TEST_F(LetterPickerGrowth, UnlocksFollowProgressQualificationAndTheCap) {
  struct Case {
    const char* name;
    float lettersPerLevel;
    int minNewWords;
    int maxLetters;
    int levelUps;
    size_t bankSize;
    float progress;
  } cases[] = {
      {"2.5 unlocks two and keeps the half", 2.5f, 1, 0, 1, 7, 0.5f},
      {"the cap stops unlocking", 2.5f, 1, 6, 1, 6, 1.5f},
      {"at the cap progress is cleared", 2.5f, 1, 6, 2, 6, 0.0f},
      {"unqualified progress accumulates", 1.0f, 2, 0, 5, 5, 5.0f},
      {"letters run out before the progress", 10.0f, 1, 0, 1, 13, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetterPicker* p = MakeWithWords(GrowthList(), [&](LetterPicker& lp) {
      lp.letterBankString = kSequence;
      lp.lettersPerLevel = c.lettersPerLevel;
      lp.minNewWordsPerUnlockedLetter = c.minNewWords;
      lp.maxLettersInBank = c.maxLetters;
    });
    for (int i = 0; i < c.levelUps; ++i) p->OnLevelUp();
    EXPECT_EQ(p->Bank().size(), c.bankSize);
    EXPECT_EQ(p->BankProgress(), c.progress);
    EXPECT_EQ(p->Bank().size() + p->RemainingLetters().size(), 13u);
    for (char16_t c2 : p->RemainingLetters()) EXPECT_FALSE(p->Bank().count(c2));
    Drop(p);
  }

  // Once letters qualify, the saved-up progress unlocks several in a row.
  LetterPicker* p = MakeWithWords(GrowthList(), [](LetterPicker& lp) {
    lp.letterBankString = kSequence;
    lp.lettersPerLevel = 1.0f;
    lp.minNewWordsPerUnlockedLetter = 2;
  });
  for (int i = 0; i < 5; ++i) p->OnLevelUp();
  p->minNewWordsPerUnlockedLetter = 1;
  p->OnLevelUp();
  EXPECT_EQ(p->Bank().size(), 11u);
  EXPECT_EQ(p->BankProgress(), 0.0f);
  EXPECT_EQ(p->RemainingLetters().size(), 2u);
}

TEST_F(LetterPickerGrowth, QualifyingCountsOnlyWordsNewToThePool) {
  // F makes BAF and G makes GAB; H occurs only beside another locked letter; I in no word.
  LetterPicker* p = MakeWithWords(Lines({"bad", "cab", "baf", "fgh", "gab"}),
                                  [](LetterPicker& lp) { lp.letterBankString = "ABCDEFGHI"; });
  std::unordered_set<std::u16string_view> none;
  EXPECT_EQ(p->CountPotentialNewWordsForLetter(u'F', none), 1);
  EXPECT_EQ(p->CountPotentialNewWordsForLetter(u'G', none), 1);
  EXPECT_EQ(p->CountPotentialNewWordsForLetter(u'H', none), 0);
  const std::u16string baf = u"BAF";
  EXPECT_EQ(p->CountPotentialNewWordsForLetter(u'F', {baf}), 0);

  // With zero required, a letter without words qualifies too; every
  // qualifying letter is drawn, wherever it stands in the sequence.
  p->minNewWordsPerUnlockedLetter = 0;
  std::set<char16_t> drawn;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SharedRandom().Seed(seed);
    char16_t letter = 0;
    int count = -1;
    ASSERT_TRUE(p->TryPickNextLetterToUnlock(letter, count));
    EXPECT_EQ(count, p->CountPotentialNewWordsForLetter(letter, none));
    drawn.insert(letter);
  }
  EXPECT_EQ(drawn, (std::set<char16_t>{u'F', u'G', u'H', u'I'}));

  p->minNewWordsPerUnlockedLetter = 1;
  drawn.clear();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SharedRandom().Seed(seed);
    char16_t letter = 0;
    int count = 0;
    ASSERT_TRUE(p->TryPickNextLetterToUnlock(letter, count));
    drawn.insert(letter);
  }
  EXPECT_EQ(drawn, (std::set<char16_t>{u'F', u'G'}));

  p->minNewWordsPerUnlockedLetter = 2;
  char16_t letter = u'?';
  int count = -1;
  EXPECT_FALSE(p->TryPickNextLetterToUnlock(letter, count));
  EXPECT_EQ(letter, 0);
  EXPECT_EQ(count, 0);

  // A restored pool may already hold a word with a locked letter, and a
  // saved bank may even hold a letter still waiting to unlock: neither
  // word may count as new.
  struct Restored {
    const char* what;
    const char* bank;
    std::vector<char16_t> remaining;
    std::set<char16_t> drawn;
  };
  const Restored restored[] = {
      {"BAF in the pool", "ABCDE", {u'F', u'G', u'H', u'I'}, {u'G'}},
      {"F both banked and waiting", "ABCDEF", {u'F', u'G'}, {u'G'}},
  };
  p->minNewWordsPerUnlockedLetter = 1;
  for (const Restored& r : restored) {
    SCOPED_TRACE(r.what);
    p->RestoreState(u"ABCDEFGHI", LetterSet(r.bank), r.remaining, Us({"BAD", "CAB", "BAF"}), 0, 3, 3);
    drawn.clear();
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      SharedRandom().Seed(seed);
      ASSERT_TRUE(p->TryPickNextLetterToUnlock(letter, count));
      EXPECT_EQ(count, 1);
      drawn.insert(letter);
    }
    EXPECT_EQ(drawn, r.drawn);
  }
}

TEST_F(LetterPickerGrowth, NewWordsAlternateWithThePoolFromTheFront) {
  LetterPicker* p = MakeWithWords(Lines({"bad", "cab", "dab", "fab", "fad", "faded", "fig"}),
                                  [](LetterPicker& lp) { lp.letterBankString = "ABCDEF"; });
  p->RestoreState(u"ABCDEF", LetterSet("ABCDE"), {u'F'}, Us({"BAD", "CAB", "DAB"}), 0.8f, 3, 4);
  p->OnLevelUp();
  EXPECT_EQ(S(p->GetBankDisplay()), "ABCDEF");
  EXPECT_EQ(p->BankProgress(), 0.0f);
  const auto& pool = p->AvailableWords();
  ASSERT_EQ(pool.size(), 6u);
  // New, old, new, old, new, old: all lengths join, FADED too.
  EXPECT_EQ(Ss({pool[1], pool[3], pool[5]}), (std::vector<std::string>{"BAD", "CAB", "DAB"}));
  EXPECT_EQ((std::set<std::u16string>{pool[0], pool[2], pool[4]}),
            (std::set<std::u16string>{u"FAB", u"FAD", u"FADED"}));

  // A level-up that unlocks nothing leaves the pool alone.
  const auto before = p->AvailableWords();
  p->OnLevelUp();
  EXPECT_EQ(p->AvailableWords(), before);
}

}  // namespace
}  // namespace qs::game::test
