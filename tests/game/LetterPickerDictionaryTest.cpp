// The word-list format, the start bank and the set-up of the letter supply.
#include <algorithm>
#include <map>
#include <set>

#include "engine/core/SceneLoader.h"
#include "engine/render/TextLabel.h"
#include "game/words/WordListProblemMessage.h"
#include "tests/game/LetterPickerTest.h"

namespace qs::game::test {
namespace {

using LetterPickerWordList = LetterPickerTest;
using LetterPickerSetup = LetterPickerTest;

TEST_F(LetterPickerWordList, FormatRulesGiveExactlyTheDictionary) {
  const std::string clean = "CAT\nDOG\nTEA\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
    const char* alphabet = LetterPicker::DEFAULT_LETTERS;
    int maxLen = 6;
  } cases[] = {
      {"clean upper-case list", clean, {"CAT", "DOG", "TEA"}},
      {"windows line endings and blank lines", "cat\r\n\r\ndog\r\n\r\n\r\ntea", {"CAT", "DOG", "TEA"}},
      {"lone carriage returns and mixed endings", "cat\rdog\n\r\ntea\r", {"CAT", "DOG", "TEA"}},
      {"byte-order mark", "\xEF\xBB\xBF" + clean, {"CAT", "DOG", "TEA"}},
      {"case and surrounding white space",
       "  Cat \n\tdOG\t\n\xC2\xA0tea\xE3\x80\x80\n",
       {"CAT", "DOG", "TEA"}},
      {"duplicates after conversion keep the first place",
       "cat\ndog\nCAT\n  Cat  \ntea\ndog",
       {"CAT", "DOG", "TEA"}},
      {"length bounds", "at\ncat\nisland\nislands\nox\n", {"CAT", "ISLAND"}},
      {"longer MAX_LEN",
       "at\ncat\nisland\nislands\n",
       {"CAT", "ISLAND", "ISLANDS"},
       LetterPicker::DEFAULT_LETTERS,
       7},
      {"characters outside the letters",
       "ice-cream\ndon't\nice cream\ncaf\xC3\xA9\nx1y\nc_t\ntea",
       {"TEA"},
       LetterPicker::DEFAULT_LETTERS,
       10},
      {"letters outside the sequence", "cat\nact\ntact\ndog\ncatch", {"CAT", "ACT", "TACT"}, "TAC"},
      {"sequence with spaces, case and repeats", "cat\nact\ndog", {"CAT", "ACT"}, " c a t a "},
      {"very long lines", std::string(100000, 'a') + "\ncat\n" + std::string(70000, 'b'), {"CAT"}},
      {"invalid UTF-8", "c\xFFt\n\xC3\ncat\n\xE2\x82\n\xC0\xA1\xC0\xA1\xC0\xA1\ntea\xC3", {"CAT"}},
      {"a NUL inside a word", std::string("ca\0t\ncat", 8), {"CAT"}},
      {"letters beyond ASCII",
       "\xC5\xBC\xC3\xB3\xC5\x82w\n\xC5\xBB\xC3\x93\xC5\x81W\nw\xC3\xB3\xC5\x82\n",
       {"\xC5\xBB\xC3\x93\xC5\x81W", "W\xC3\x93\xC5\x81"},
       "\xC5\xBB\xC3\x93\xC5\x81W"},
      {"only blank lines", "\n\r\n \t \n\r", {}},
      {"empty text", "", {}},
      {"blank letter sequence reads nothing", clean, {}, "  "},
  };
  LetterPicker* p = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->dictionaryFile = WriteList(c.bytes);
    p->MAX_LEN = c.maxLen;
    EXPECT_EQ(Ss(p->LoadDictionaryFilteredToAlphabet(U(c.alphabet))), c.expected);
  }
}

TEST_F(LetterPickerSetup, WithoutUsableWordsTheSupplyIsDisabledWithOneLine) {
  const std::string disabled = "; the letter supply is disabled.";
  struct Case {
    const char* name;
    const char* file;  // nullptr: no list assigned
    std::string bytes;
    std::string expectedStart;
    const char* letters = LetterPicker::DEFAULT_LETTERS;
  } cases[] = {
      {"no list assigned", nullptr, "", "[LetterPicker] Word list unavailable (no word list is assigned)"},
      {"missing file", "missing.txt", "", "[LetterPicker] Word list unavailable (cannot open "},
      {"a folder instead of a file", ".", "", "[LetterPicker] Word list unavailable (not a regular file"},
      {"empty file", "words.txt", "",
       "[LetterPicker] Word list \"words.txt\" has no word of 3 to 6 letters spelled from "
       "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""},
      {"only blank lines", "words.txt", "\r\n\r\n  \n",
       "[LetterPicker] Word list \"words.txt\" has no word of 3 to 6 letters spelled from "
       "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""},
      {"no word fits the letters", "words.txt", "dog\nfox\nat\n",
       "[LetterPicker] Word list \"words.txt\" has no word of 3 to 6 letters spelled from \"ABCE\"", "abce"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file && std::string(c.file) == "words.txt") WriteList(c.bytes);
    Log::ResetOnce();  // each case is a fresh start of the game
    LogCapture log;
    LetterPicker* p = Make([&](LetterPicker& lp) {
      lp.dictionaryFile = c.file ? c.file : "";
      lp.letterBankString = c.letters;
      lp.debugLogState = true;
    });
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(line.text.rfind(c.expectedStart, 0), 0u) << line.text;
    EXPECT_TRUE(line.text.size() >= disabled.size() &&
                line.text.compare(line.text.size() - disabled.size(), disabled.size(), disabled) == 0)
        << line.text;

    EXPECT_EQ(LetterPicker::Instance(), p);
    EXPECT_FALSE(p->enabled());
    // The player is told too, instead of being left with a board and no cards.
    GameObject* message = world.Find(kWordListProblemObject);
    ASSERT_TRUE(message);
    ASSERT_TRUE(message->FindChild("Text"));
    EXPECT_NE(message->FindChild("Text")->GetComponent<TextLabel>()->text().find("word list"),
              std::string::npos);
    EXPECT_FALSE(p->HasBank());
    EXPECT_EQ(p->GetRandomWord(), std::nullopt);
    EXPECT_EQ(S(p->GetBankDisplay()), "N/A");
    EXPECT_TRUE(p->IsMaxedOut());
    // Whatever still calls in must find a quiet, empty supply.
    p->OnLevelUp();
    p->DebugPrintState();
    EXPECT_EQ(p->GetRandomWord(), std::nullopt);
    EXPECT_TRUE(p->AvailableWords().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    Drop(p);
  }
}

TEST_F(LetterPickerSetup, DictionaryKeepsListOrderAndIndexesWordsByLetter) {
  LetterPicker* p = MakeWithWords(Lines({"tea", "eat", "ate", "tee", "bad", "cab", "tea", "zz"}));
  EXPECT_EQ(Ss(p->AllWordsForBank()), (std::vector<std::string>{"TEA", "EAT", "ATE", "TEE", "BAD", "CAB"}));
  // TEE has two Es and is still listed once under E.
  EXPECT_EQ(Ss(p->WordsContaining(u'E')), (std::vector<std::string>{"TEA", "EAT", "ATE", "TEE"}));
  EXPECT_EQ(Ss(p->WordsContaining(u'B')), (std::vector<std::string>{"BAD", "CAB"}));
  EXPECT_TRUE(p->WordsContaining(u'Z').empty());
}

TEST_F(LetterPickerSetup, AListRewrittenOnDiskIsReadAgainByTheNextPicker) {
  // Each picker as a scene loaded again makes it: same file, same letters.
  // The second list has the first one's length and is written at once, so
  // neither the name, the size nor the time tells them apart.
  const struct {
    const char* text;
    std::vector<std::string> words;
  } lists[] = {
      {"tea\nbad\n", {"TEA", "BAD"}},
      {"tea\nbad\n", {"TEA", "BAD"}},
      {"eat\ncab\n", {"EAT", "CAB"}},
  };
  for (const auto& l : lists) {
    LetterPicker* p = MakeWithWords(l.text);
    EXPECT_EQ(Ss(p->AllWordsForBank()), l.words);
    EXPECT_EQ(Ss(p->WordsContaining(u'A')), l.words);
    Drop(p);
  }
}

TEST_F(LetterPickerSetup, StartBankIsAPrefixOfTheSequenceWithinTheCap) {
  const std::string list = Lines({"cab", "bad", "fed", "ace", "zoo"});
  struct Case {
    const char* name;
    const char* sequence;
    int startCount;
    int maxLetters;
    const char* active;
    const char* bank;
    const char* remaining;
    int cap;
    int startAfter;
  } cases[] = {
      {"repeats and spaces", "a b c a", 5, 0, "ABCA", "ABC", "", 3, 3},
      {"the default sequence", LetterPicker::DEFAULT_LETTERS, 5, 0, LetterPicker::DEFAULT_LETTERS, "ABCDE",
       "FGHIJKLMNOPQRSTUVWXYZ", 26, 5},
      {"start count above the letters", "FEDCBA", 10, 0, "FEDCBA", "ABCDEF", "", 6, 6},
      {"start count above the cap", LetterPicker::DEFAULT_LETTERS, 10, 8, LetterPicker::DEFAULT_LETTERS,
       "ABCDEFGH", "IJKLMNOPQRSTUVWXYZ", 8, 8},
      {"cap above the letters", LetterPicker::DEFAULT_LETTERS, 5, 30, LetterPicker::DEFAULT_LETTERS, "ABCDE",
       "FGHIJKLMNOPQRSTUVWXYZ", 26, 5},
      {"blank sequence", " \t ", 5, 0, LetterPicker::DEFAULT_LETTERS, "ABCDE", "FGHIJKLMNOPQRSTUVWXYZ", 26,
       5},
      {"start count zero", "FEDCBA", 0, 0, "FEDCBA", "F", "EDCBA", 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetterPicker* p = MakeWithWords(list, [&](LetterPicker& lp) {
      lp.letterBankString = c.sequence;
      lp.startLettersCount = c.startCount;
      lp.maxLettersInBank = c.maxLetters;
    });
    ASSERT_TRUE(p->HasBank());
    EXPECT_EQ(S(p->ActiveLetterBankString()), c.active);
    EXPECT_EQ(S(p->GetBankDisplay()), c.bank);
    EXPECT_EQ(Letters(p->RemainingLetters()), c.remaining);
    EXPECT_EQ(p->RuntimeMaxLettersInBank(), c.cap);
    EXPECT_EQ(p->startLettersCount, c.startAfter);
    EXPECT_EQ(p->BankProgress(), 0.0f);
    EXPECT_EQ(p->IsMaxedOut(), std::string(c.remaining).empty() || int(p->Bank().size()) >= c.cap);
    // Every pool word is spelled from the bank, and the pool holds each once.
    std::set<std::u16string> seen;
    for (const auto& w : p->AvailableWords()) {
      EXPECT_TRUE(seen.insert(w).second) << S(w);
      for (char16_t ch : w) EXPECT_TRUE(p->Bank().count(ch)) << S(w);
    }
    Drop(p);
  }
}

TEST_F(LetterPickerSetup, StartRangeIsClampedToTheLengthBounds) {
  struct Case {
    int startMin, startMax, maxLen;
    int expectedMin, expectedMax;
  } cases[] = {
      {2, 4, 6, 3, 4},  // below the shortest word
      {5, 4, 6, 5, 5},  // end below the start
      {7, 9, 6, 6, 6},  // both above MAX_LEN
      {3, 4, 1, 3, 3},  // a MAX_LEN below the shortest word counts as the shortest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startMin << ".." << c.startMax << " MAX_LEN " << c.maxLen);
    LetterPicker* p = MakeWithWords(Lines({"cat"}), [&](LetterPicker& lp) {
      lp.startMinWordLength = c.startMin;
      lp.startMaxWordLength = c.startMax;
      lp.MAX_LEN = c.maxLen;
    });
    EXPECT_EQ(p->startMinWordLength, c.expectedMin);
    EXPECT_EQ(p->startMaxWordLength, c.expectedMax);
    EXPECT_EQ(p->RuntimeMinWordLength(), float(c.expectedMin));
    EXPECT_EQ(p->RuntimeMaxWordLength(), float(c.expectedMax));
    int lo = 0, hi = 0;
    p->GetCurrentWordLengthRange(lo, hi);
    EXPECT_EQ(lo, c.expectedMin);
    EXPECT_EQ(hi, c.expectedMax);
    Drop(p);
  }
}

TEST_F(LetterPickerSetup, PresetsDrawOnlyUsableEntries) {
  LetterPicker* p = MakeWithWords(Lines({"cab", "xyz"}));
  std::u16string sequence;
  int count = 0, index = 0;

  p->randomizedStartBanks = {{"   ", 3}, {"", 2}, {" \t", 4}};
  EXPECT_FALSE(p->TryPickRandomConfiguredStartBank(sequence, count, index));
  EXPECT_EQ(S(sequence), p->letterBankString);
  EXPECT_EQ(count, p->startLettersCount);
  EXPECT_EQ(index, -1);

  p->randomizedStartBanks = {{" ", 3}, {"xyz abc", 0}, {"\t", 4}};
  EXPECT_TRUE(p->TryPickRandomConfiguredStartBank(sequence, count, index));
  EXPECT_EQ(S(sequence), "xyz abc");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(index, 1);

  // Two usable entries: both come up, and a seed always gives the same one.
  p->randomizedStartBanks = {{"abc", 3}, {"  ", 3}, {"xyz", 2}};
  std::set<int> drawn;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SharedRandom().Seed(seed);
    ASSERT_TRUE(p->TryPickRandomConfiguredStartBank(sequence, count, index));
    drawn.insert(index);
    int again = 0;
    SharedRandom().Seed(seed);
    p->TryPickRandomConfiguredStartBank(sequence, count, again);
    EXPECT_EQ(again, index);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 2}));
  Drop(p);

  // A drawn preset is the start bank of the run.
  LetterPicker* q = MakeWithWords(Lines({"cab", "xyz", "zyx"}), [](LetterPicker& lp) {
    lp.randomizedStartBanks = {{" ", 5}, {"z y x c b a", 3}};
  });
  EXPECT_EQ(S(q->ActiveLetterBankString()), "ZYXCBA");
  EXPECT_EQ(S(q->GetBankDisplay()), "XYZ");
  EXPECT_EQ(Letters(q->RemainingLetters()), "CBA");
  EXPECT_EQ(q->startLettersCount, 3);
}

TEST_F(LetterPickerSetup, SceneFieldsUseTheirNamesAndEditorMinimums) {
  LetterPicker* p = MakeWithWords(Lines({"cat"}));
  ASSERT_TRUE(Apply(*p, nlohmann::json::parse(R"({
    "mode": "PureSequential", "dictionaryFile": "other.txt", "letterBankString": "QWERTY",
    "startLettersCount": 4, "maxLettersInBank": 9, "lettersPerLevel": 0.5,
    "lettersGrowthMode": "CurveByUnlockedTiles", "lettersPerStepByUnlockedTiles": [[0, 1], [10, 2]],
    "minNewWordsPerUnlockedLetter": 3, "startMinWordLength": 4, "startMaxWordLength": 5, "MAX_LEN": 8,
    "wordLengthGrowthMode": "DeltaPerLevelByUnlockedTilesCurve", "minWordLengthDeltaPerLevel": 0.1,
    "maxWordLengthDeltaPerLevel": 0.7, "maxWordLengthDeltaByUnlockedTiles": [[0, 0.5]],
    "minWordLengthDeltaByUnlockedTiles": {"keys": [{"time": 0, "value": 0.25}]}, "debugLogState": false,
    "OVERLAP_TARGET_COUNT": 3,
    "randomizedStartBanks": [{"letterBankString": "ABC", "startLettersCount": 2}, {"letterBankString": "XYZ"}]
  })")));
  EXPECT_EQ(p->mode, PickerMode::PureSequential);
  EXPECT_EQ(p->dictionaryFile, "other.txt");
  EXPECT_EQ(p->letterBankString, "QWERTY");
  EXPECT_EQ(p->startLettersCount, 4);
  EXPECT_EQ(p->maxLettersInBank, 9);
  EXPECT_EQ(p->lettersPerLevel, 0.5f);
  EXPECT_EQ(p->lettersGrowthMode, LettersGrowthMode::CurveByUnlockedTiles);
  EXPECT_FLOAT_EQ(p->lettersPerStepByUnlockedTiles.Evaluate(5), 1.5f);
  EXPECT_EQ(p->minNewWordsPerUnlockedLetter, 3);
  EXPECT_EQ(p->startMinWordLength, 4);
  EXPECT_EQ(p->startMaxWordLength, 5);
  EXPECT_EQ(p->MAX_LEN, 8);
  EXPECT_EQ(p->wordLengthGrowthMode, WordLengthGrowthMode::DeltaPerLevelByUnlockedTilesCurve);
  EXPECT_EQ(p->minWordLengthDeltaPerLevel, 0.1f);
  EXPECT_EQ(p->maxWordLengthDeltaPerLevel, 0.7f);
  EXPECT_EQ(p->maxWordLengthDeltaByUnlockedTiles.Evaluate(3), 0.5f);
  EXPECT_EQ(p->minWordLengthDeltaByUnlockedTiles.Evaluate(3), 0.25f);
  EXPECT_FALSE(p->debugLogState);
  EXPECT_EQ(p->OverlapTargetCount(), 3);
  ASSERT_EQ(p->randomizedStartBanks.size(), 2u);
  EXPECT_EQ(p->randomizedStartBanks[0].letterBankString, "ABC");
  EXPECT_EQ(p->randomizedStartBanks[0].startLettersCount, 2);
  EXPECT_EQ(p->randomizedStartBanks[1].letterBankString, "XYZ");
  EXPECT_EQ(p->randomizedStartBanks[1].startLettersCount, 5);

  ASSERT_TRUE(Apply(*p, nlohmann::json::parse(R"({
    "startLettersCount": 0, "maxLettersInBank": -2, "lettersPerLevel": -1, "minNewWordsPerUnlockedLetter": -1,
    "startMinWordLength": 1, "startMaxWordLength": 2, "MAX_LEN": 2, "minWordLengthDeltaPerLevel": -0.5,
    "maxWordLengthDeltaPerLevel": -0.5, "randomizedStartBanks": [{"letterBankString": "ABC", "startLettersCount": -3}]
  })")));
  EXPECT_EQ(p->startLettersCount, 1);
  EXPECT_EQ(p->maxLettersInBank, 0);
  EXPECT_EQ(p->lettersPerLevel, 0.0f);
  EXPECT_EQ(p->minNewWordsPerUnlockedLetter, 0);
  EXPECT_EQ(p->startMinWordLength, 3);
  EXPECT_EQ(p->startMaxWordLength, 3);
  EXPECT_EQ(p->MAX_LEN, 3);
  EXPECT_EQ(p->minWordLengthDeltaPerLevel, 0.0f);
  EXPECT_EQ(p->maxWordLengthDeltaPerLevel, 0.0f);
  EXPECT_EQ(p->randomizedStartBanks[0].startLettersCount, 1);

  // Wrong shapes are load errors and leave the value as it was.
  for (const char* bad :
       {R"({"lettersPerStepByUnlockedTiles": "steep"})", R"({"lettersPerStepByUnlockedTiles": [[0, 1, 2]]})",
        R"({"randomizedStartBanks": [{"letters": "ABC"}]})", R"({"mode": "Shuffled"})"}) {
    SCOPED_TRACE(bad);
    LogCapture quiet;
    EXPECT_FALSE(Apply(*p, nlohmann::json::parse(bad)));
  }
  EXPECT_EQ(p->mode, PickerMode::PureSequential);
  EXPECT_FLOAT_EQ(p->lettersPerStepByUnlockedTiles.Evaluate(5), 1.5f);
  EXPECT_EQ(p->randomizedStartBanks[0].letterBankString, "ABC");
}

TEST_F(LetterPickerSetup, OtherModesAreReplacedAndASecondCopyRemovesItsObject) {
  LetterPicker* first =
      MakeWithWords(Lines({"cat"}), [](LetterPicker& lp) { lp.mode = PickerMode::Sequential; });
  EXPECT_EQ(first->mode, PickerMode::RandomizedBank);
  LetterPicker* second = Make([](LetterPicker& lp) { lp.dictionaryFile = "words.txt"; });
  EXPECT_EQ(LetterPicker::Instance(), first);
  EXPECT_TRUE(second->gameObject().IsDestroyRequested());
  EXPECT_FALSE(second->HasBank());  // never set up
  Drop(first);
  EXPECT_EQ(LetterPicker::Instance(), nullptr);
}

TEST_F(LetterPickerSetup, StateDumpAfterSetUpAndLevelUpOnlyWhenAsked) {
  const std::string list = Lines({"cab", "bad", "dab", "ace", "bead"});
  {
    LogCapture log;
    LetterPicker* p = MakeWithWords(list, [](LetterPicker& lp) { lp.debugLogState = true; });
    AddTiles(2);
    p->OnLevelUp();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text,
              "[LetterPicker] State (Setup): 5 words spellable, range 3-4, 5 of 5 pool words in range, "
              "unlocked tiles 0, free cells n/a, bank ABCDE, remaining FGHIJKLMNOPQRSTUVWXYZ, progress 0.00");
    EXPECT_EQ(log.Lines()[1].text.rfind("[LetterPicker] State (OnLevelUp): ", 0), 0u);
    EXPECT_NE(log.Lines()[1].text.find("unlocked tiles 2, "), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("progress 0.20"), std::string::npos);
    Drop(p);
  }
  LogCapture log;
  LetterPicker* p = MakeWithWords(list);
  p->OnLevelUp();
  p->DebugPrintState();
  EXPECT_TRUE(log.Lines().empty());
}

// The shipped list with the scene's own fields: what a real run opens with.
TEST_F(LetterPickerSetup, ShippedWordListOpensAPlayableRun) {
  world.assetsDir = QS_ASSETS_DIR;
  LogCapture log;
  ASSERT_TRUE(SceneLoader::LoadSceneText(world, R"({"objects": [{"name": "Letters", "components": [
    {"type": "LetterPicker", "dictionaryFile": "words/words_en.txt", "debugLogState": false}]}]})",
                                         "letters.json"));
  LetterPicker* p = LetterPicker::Instance();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->enabled());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_GT(p->AllWordsForBank().size(), 5000u);
  EXPECT_EQ(S(p->GetBankDisplay()), "ABCDE");

  std::vector<std::u16string> spellable;
  for (const auto& w : p->AllWordsForBank())
    if (std::all_of(w.begin(), w.end(), [&](char16_t c) { return p->Bank().count(c) > 0; }))
      spellable.push_back(w);
  std::vector<std::u16string> pool = p->AvailableWords();
  std::sort(pool.begin(), pool.end());
  std::sort(spellable.begin(), spellable.end());
  EXPECT_EQ(pool, spellable);

  // The opening five are in the start range and two of them overlap.
  const auto& words = p->AvailableWords();
  ASSERT_GE(words.size(), 5u);
  int overlapping = 0;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_GE(words[i].size(), 3u);
    EXPECT_LE(words[i].size(), 4u);
    for (size_t j = 0; j < 5; ++j)
      if (i != j && LetterPicker::GetOverlapLength(words[i], words[j]) >= 2) ++overlapping;
  }
  EXPECT_GT(overlapping, 0);
  for (int i = 0; i < 30; ++i) {
    const auto w = p->GetRandomWord();
    ASSERT_TRUE(w);
    EXPECT_LE(w->size(), 4u) << S(*w);
  }
}

}  // namespace
}  // namespace qs::game::test
