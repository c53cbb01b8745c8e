// Putting back a saved run's letter supply.
#include <cmath>
#include <limits>

#include "tests/game/LetterPickerTest.h"

namespace qs::game::test {
namespace {

using LetterPickerRestore = LetterPickerTest;

const char* kList = "cat\nact\ndog\ngod\ntag\ncog\nscat\ncats\nzebra\n";

TEST_F(LetterPickerRestore, ReplacesTheSupplyAndKeepsThisStartUpsCap) {
  LetterPicker* p = MakeWithWords(kList, [](LetterPicker& lp) { lp.maxLettersInBank = 8; });
  ASSERT_EQ(p->RuntimeMaxLettersInBank(), 8);
  p->RestoreState(u"CATDOGS", LetterSet("TAC"), {u'D', u'O', u'G', u'S'}, Us({"CATS", "ACT", "CAT"}), 0.4f,
                  3.5f, 4.5f);
  EXPECT_EQ(S(p->ActiveLetterBankString()), "CATDOGS");
  EXPECT_EQ(S(p->GetBankDisplay()), "ACT");
  EXPECT_EQ(Letters(p->RemainingLetters()), "DOGS");
  EXPECT_EQ(Ss(p->AvailableWords()), (std::vector<std::string>{"CATS", "ACT", "CAT"}));
  EXPECT_EQ(p->BankProgress(), 0.4f);
  EXPECT_EQ(p->RuntimeMinWordLength(), 3.5f);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 4.5f);
  EXPECT_FALSE(p->IsInitialSetup());
  // The dictionary is the saved sequence's, the letter index rebuilt with it.
  EXPECT_EQ(Ss(p->AllWordsForBank()),
            (std::vector<std::string>{"CAT", "ACT", "DOG", "GOD", "TAG", "COG", "SCAT", "CATS"}));
  EXPECT_EQ(Ss(p->WordsContaining(u'O')), (std::vector<std::string>{"DOG", "GOD", "COG"}));
  EXPECT_TRUE(p->WordsContaining(u'Z').empty());
  // This start-up's cap and start count stay.
  EXPECT_EQ(p->RuntimeMaxLettersInBank(), 8);
  EXPECT_EQ(p->startLettersCount, 5);

  EXPECT_EQ(p->GetRandomWord(), U("CATS"));  // 3..4 from the saved lengths
  // The run goes on from the saved progress: 0.4 + three times 0.2 unlocks.
  for (int i = 0; i < 3; ++i) p->OnLevelUp();
  EXPECT_EQ(p->Bank().size(), 4u);
  EXPECT_EQ(p->RemainingLetters().size(), 3u);
}

TEST_F(LetterPickerRestore, SavedNumbersThatAreNotNumbersRestartTheirProgress) {
  LetterPicker* p = MakeWithWords(kList, [](LetterPicker& lp) { lp.letterBankString = "CATDOGS"; });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  p->RestoreState(u"CATDOGS", LetterSet("CATDO"), {u'G', u'S'}, Us({"CAT", "ACT"}), nan, nan, inf);
  EXPECT_EQ(p->BankProgress(), 0.0f);
  EXPECT_EQ(p->RuntimeMinWordLength(), 3.0f);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 4.0f);
  p->OnLevelUp();
  EXPECT_FLOAT_EQ(p->BankProgress(), 0.2f);
  EXPECT_FLOAT_EQ(p->RuntimeMaxWordLength(), 4.3f);

  // Out-of-range lengths are only clamped where they are used.
  p->RestoreState(u"CATDOGS", LetterSet("CATDO"), {u'G', u'S'}, Us({"SCAT", "CAT"}), 1e30f, -1e30f, 1e30f);
  int lo = 0, hi = 0;
  p->GetCurrentWordLengthRange(lo, hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 6);
  EXPECT_EQ(p->GetRandomWord(), U("SCAT"));
  p->OnLevelUp();  // huge progress: every letter left is unlocked, and it stops
  EXPECT_TRUE(p->RemainingLetters().empty());
  EXPECT_EQ(p->RuntimeMinWordLength(), 3.0f);
  EXPECT_EQ(p->RuntimeMaxWordLength(), 6.0f);
}

TEST_F(LetterPickerRestore, OddSavedStateNeverFaults) {
  struct Case {
    const char* name;
    std::u16string sequence;
    std::set<char16_t> bank;
    std::vector<char16_t> remaining;
    std::vector<std::u16string> pool;
  } cases[] = {
      {"everything empty", u"", {}, {}, {}},
      {"letters both banked and locked", u"CATDOGS", LetterSet("CAT"), {u'C', u'D', u'D', u'O'}, Us({"CAT"})},
      {"pool words the bank cannot spell",
       u"CATDOGS",
       LetterSet("CAT"),
       {u'D'},
       Us({"ZEBRA", "", "DOG", "DOG"})},
      {"letters outside the sequence", u"CAT", LetterSet("XYZ"), {u'Q'}, Us({"CAT"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetterPicker* p = MakeWithWords(kList);
    p->RestoreState(c.sequence, c.bank, c.remaining, c.pool, 0.9f, 3, 4);
    for (int i = 0; i < 12; ++i) {
      p->GetRandomWord();
      p->OnLevelUp();
    }
    p->DebugPrintState();
    EXPECT_GE(p->AvailableWords().size(), c.pool.size());  // words move, none is lost
    Drop(p);
  }

  // A supply that found no words at start-up still takes a saved run.
  LetterPicker* p = Make();
  ASSERT_FALSE(p->enabled());
  p->RestoreState(u"CAT", LetterSet("CAT"), {}, Us({"CAT", "ACT"}), 0, 3, 4);
  EXPECT_EQ(p->GetRandomWord(), U("CAT"));
  p->OnLevelUp();
  EXPECT_EQ(Ss(p->AvailableWords()), (std::vector<std::string>{"ACT", "CAT"}));
}

}  // namespace
}  // namespace qs::game::test
