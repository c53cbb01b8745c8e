#pragma once
// The letter supply: the word list filtered to the letter sequence, the bank
// of unlocked letters, the rotating word pool the card queue draws from, and
// the word length range. One per play scene, reached through Instance(); it
// sets itself up completely in Awake, before any component's first frame, so
// the card queue can draw on its first frame and a saved run can overwrite
// the state on the board's first frame.
//
// Split by behaviour:
//   LetterPicker.cpp             creation, fields, restore, state dump
//   LetterPicker_Dictionary.cpp  word-list format, the start bank, the letter index
//   LetterPicker_Pool.cpp        the opening pool, length rotation, word choice
//   LetterPicker_Growth.cpp      growth of the length range and the bank on level-up
//
// Words are upper-case UTF-16 strings, compared unit by unit.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"
#include "game/words/Curve.h"
#include "game/words/LetterPicker_WordSet.h"
#include "game/words/WordPair.h"

namespace qs::game {

enum class PickerMode : int32_t { RandomizedBank = 0, Sequential = 1, PureSequential = 2 };
enum class LettersGrowthMode : int32_t { ConstantPerStep = 0, CurveByUnlockedTiles = 1 };
enum class WordLengthGrowthMode : int32_t {
  StaticRange = 0,
  DeltaPerLevel = 1,
  DeltaPerLevelByUnlockedTilesCurve = 2
};

// One start bank the run may open with, drawn at random from the configured list.
struct StartBankPreset {
  std::string letterBankString = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // in unlock order
  int startLettersCount = 5;                                    // at least 1
};
// Scene form: {"letterBankString": "...", "startLettersCount": 5}; either may be left out.
bool ParseJson(const nlohmann::json& j, StartBankPreset& out);

// A locked letter and how many words it would make spellable now.
struct LetterUnlockCandidate {
  char16_t letter = 0;
  int newWords = 0;
};

class LetterPicker : public Component {
 public:
  // The shortest word the game ever uses; every lower length clamp is to this.
  static constexpr int ABS_MIN_LEN = 3;
  // The longest MAX_LEN we honour. Length buckets and counts are arrays over
  // the length range, so an absurd MAX_LEN in a scene must not size them.
  static constexpr int MAX_LEN_LIMIT = 64;
  static constexpr const char* DEFAULT_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  const char* TypeName() const override { return "LetterPicker"; }
  // The live letter supply, or nullptr.
  static LetterPicker* Instance();
  void ReadFields(FieldReader& f);

  // --- configuration (scene fields; these are the construction defaults) ---
  PickerMode mode = PickerMode::RandomizedBank;  // only RandomizedBank has behaviour
  // The word list, relative to the assets folder (an absolute path is taken as
  // it is); empty means none.
  std::string dictionaryFile;
  // The list that ships with the game (assets-relative): what an unusable
  // dictionaryFile falls back to.
  static constexpr const char* SHIPPED_WORD_LIST = "words/words_en.txt";
  std::string letterBankString = DEFAULT_LETTERS;
  int startLettersCount = 5;  // also the size of the opening pool
  // The opening pool is made of the first this many words of the start
  // length range (the list runs most familiar first); 0: of all of them.
  int openingFamiliarWords = 25;
  std::vector<StartBankPreset> randomizedStartBanks;
  int maxLettersInBank = 0;  // 0: no cap
  float lettersPerLevel = 0.2f;
  LettersGrowthMode lettersGrowthMode = LettersGrowthMode::ConstantPerStep;
  Curve lettersPerStepByUnlockedTiles = Curve::Linear(0, 0.2f, 30, 0.8f);
  int minNewWordsPerUnlockedLetter = 1;
  int startMinWordLength = 3;
  int startMaxWordLength = 4;
  int MAX_LEN = 6;
  WordLengthGrowthMode wordLengthGrowthMode = WordLengthGrowthMode::DeltaPerLevel;
  float minWordLengthDeltaPerLevel = 0;
  float maxWordLengthDeltaPerLevel = 0.3f;
  Curve maxWordLengthDeltaByUnlockedTiles = Curve::Linear(0, 0.2f, 30, 0.6f);
  Curve minWordLengthDeltaByUnlockedTiles = Curve::Linear(0, 0, 30, 0.3f);
  bool debugLogState = true;

  // --- what other components use ---
  // The next word of the pool, or nullopt when the bank spells nothing.
  std::optional<std::u16string> GetRandomWord();
  // Grows the length range and the bank; called once per full bar.
  void OnLevelUp();
  // Puts back a saved run's supply (after set-up). The cap and the start count
  // of this start-up stay in force.
  void RestoreState(std::u16string savedActiveLetterBankString, std::set<char16_t> savedBank,
                    std::vector<char16_t> savedRemainingLetters,
                    std::vector<std::u16string> savedAvailableWords, float savedBankProgress,
                    float savedRuntimeMinWordLength, float savedRuntimeMaxWordLength);

  const std::u16string& ActiveLetterBank() const { return activeLetterBankString; }
  const std::u16string& ActiveLetterBankString() const { return activeLetterBankString; }
  const std::set<char16_t>& Bank() const { return bank; }
  const std::vector<char16_t>& RemainingLetters() const { return remainingLetters; }
  const std::vector<std::u16string>& AvailableWords() const { return availableWords; }
  float BankProgress() const { return bankProgress; }
  float RuntimeMinWordLength() const { return runtimeMinWordLength; }
  float RuntimeMaxWordLength() const { return runtimeMaxWordLength; }
  // No letter left to unlock, or the bank is full.
  bool IsMaxedOut() const;
  // The bank's letters in character order ("N/A" before there is a bank).
  std::u16string GetBankDisplay() const;
  void DebugPrintState();

  // Views for tools and tests.
  const std::vector<std::u16string>& AllWordsForBank() const { return allWordsForBank; }
  // The dictionary's words containing letter, in dictionary order.
  std::vector<std::u16string> WordsContaining(char16_t letter) const;
  bool HasBank() const { return hasBank; }
  int RuntimeMaxLettersInBank() const { return runtimeMaxLettersInBank; }
  bool IsInitialSetup() const { return isInitialSetup; }
  int OverlapTargetCount() const { return OVERLAP_TARGET_COUNT; }
  // MAX_LEN as every rule uses it: within [ABS_MIN_LEN, MAX_LEN_LIMIT].
  int MaxLen() const;

  // --- set-up ---
  void InitializeRandomizedBankMode();
  bool TryPickRandomConfiguredStartBank(std::u16string& bankString, int& startCount, int& presetIndex) const;
  // Upper case, white space removed; duplicates and other characters stay.
  static std::u16string NormalizeLetterSequence(std::u16string_view raw);
  static std::u16string NormalizeLetterSequence(std::string_view rawUtf8);
  // Reads dictionaryFile and applies FilterWordList; an unreadable file reads as empty.
  std::vector<std::u16string> LoadDictionaryFilteredToAlphabet(std::u16string_view alphabet);
  // Loads dictionaryFile into allWordsForBank and builds the letter index and
  // the start bank; returns why the list cannot be played ("" when it can).
  std::string LoadPlayableWordList();
  // The word-list format: entries split at CR and LF in any mix, white space
  // trimmed, upper-cased; kept when 3..maxLen long and spelled only with the
  // alphabet's characters; first occurrence wins; file order. A leading
  // byte-order mark is not part of the first entry; invalid UTF-8 never
  // matches a letter.
  static std::vector<std::u16string> FilterWordList(std::string_view utf8Text, std::u16string_view alphabet,
                                                    int maxLen);
  void BuildWordsByLetterIndex();
  void BuildPresetBank();
  void ResetAvailableWords();
  void ClampWordLengthConfiguration();
  void LogCurrentState(std::string_view reason);

  // --- word pool and word choice ---
  std::optional<std::u16string> GetWord_RandomizedBank();
  void GetCurrentWordLengthRange(int& minLen, int& maxLen) const;
  void GetStartWordLengthRange(int& minLen, int& maxLen) const;
  // The opening pool: the best-overlapping words, then words that keep the
  // lengths even, then the rest; sets availableWords on success.
  bool TryCreateShuffledTopPool(const std::vector<std::u16string>& pool);
  std::vector<std::u16string> BuildRoundRobinByLength(const std::vector<std::u16string>& words) const;
  std::vector<std::u16string> BuildRoundRobinByLength(const std::vector<std::u16string>& words, int minLen,
                                                      int maxLen) const;
  static std::vector<std::u16string> InterleaveAlternating(const std::vector<std::u16string>& newWords,
                                                           const std::vector<std::u16string>& existingWords);
  // The same, moving the words into out (emptied first, its memory reused).
  static void InterleaveAlternating(std::vector<std::u16string>& newWords,
                                    std::vector<std::u16string>& existingWords,
                                    std::vector<std::u16string>& out);
  void AddSpreadBalancedWords(std::vector<std::u16string>& topPool, std::vector<std::u16string>& candidates,
                              int needed) const;
  // How far b can be drawn over a's letters: b starting with a's ending read
  // backwards (the whole shorter word may match), or a's ending continued by
  // b's start (never the whole of either); the larger, 0 below 2.
  static int GetOverlapLength(std::u16string_view wordA, std::u16string_view wordB);
  // The ordered pairs the opening pool takes its overlapping words from, best
  // overlap first (ties: earlier first word, then earlier second word in pool
  // order), skipping pairs with a word already taken, until targetCount words
  // are taken. nullopt when no two words of the pool overlap at all.
  static std::optional<std::vector<WordPair>> PickOverlappingPairs(const std::vector<std::u16string>& pool,
                                                                   int targetCount);
  // Fisher-Yates from the back, with a generator of its own for each call.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    std::mt19937 generator = SharedRandom().NewGenerator();
    qs::Shuffle(list, generator);
  }

  // --- growth on level-up ---
  void AdvanceWordLengthProgressOnLevelUp();
  int GetUnlockedTilesCount() const;
  float EvaluateLettersToAddPerStep(int unlockedTiles) const;
  float EvaluateMinWordLengthDeltaPerLevel(int unlockedTiles) const;
  float EvaluateMaxWordLengthDeltaPerLevel(int unlockedTiles) const;
  bool TryPickNextLetterToUnlock(char16_t& chosenLetter, int& newWordsCount) const;
  // existingWords views strings that must outlive the call.
  int CountPotentialNewWordsForLetter(char16_t letter,
                                      const std::unordered_set<std::u16string_view>& existingWords) const;
  void UpdateAvailableWordsAfterLevelUp();
  bool IsBankAtCap() const;

  // --- lifecycle ---
  void Awake() override;

 private:
  static constexpr int MIN_OVERLAP_LENGTH = 2;

  // The bank as a table over every 16-bit character, for walks over the
  // whole dictionary; and whether a word uses only the table's letters.
  std::vector<uint8_t> BankMask() const;
  // The same in a list kept for its memory (the level-up's letter choice).
  std::vector<uint8_t>& BankMaskInScratch() const;
  void ReserveLevelUpRoom();
  static bool IsSpelledWith(const std::vector<uint8_t>& mask, std::u16string_view word);
  // The same test for a word of the list as one AND: each word's letters as
  // bits, one per distinct letter of the list (empty when the list uses more
  // than 64 letters; the tests above serve then).
  bool HasLetterBits() const { return !wordLetterBits.empty(); }
  uint64_t LetterBitsOf(const std::set<char16_t>& letters) const;
  bool ListWordSpelledWith(uint32_t index, uint64_t bits) const {
    return (wordLetterBits[index] & ~bits) == 0;
  }
  // CountPotentialNewWordsForLetter over a bank mask built once for all
  // candidates; the letter is set in it for the count and cleared again.
  int CountNewWordsWithMask(char16_t letter, const std::unordered_set<std::u16string_view>& existingWords,
                            std::vector<uint8_t>& mask) const;
  // TryCreateShuffledTopPool for distinct words; on success the words are
  // moved into the pool, on failure they are left as they were.
  bool BuildOpeningPool(std::vector<std::u16string>& words);
  int CountDictionaryWordsInBank() const;

  int OVERLAP_TARGET_COUNT = 2;

  std::vector<std::u16string> allWordsForBank;
  // For each letter, indices into allWordsForBank of the words containing it, in order.
  std::unordered_map<char16_t, std::vector<uint32_t>> wordsByLetter;
  std::vector<uint64_t> wordLetterBits;  // per word of allWordsForBank, see HasLetterBits
  std::vector<char16_t> bitLetters;      // the letter of each bit
  std::set<char16_t> bank;
  bool hasBank = false;  // set-up got as far as the bank, or a run was restored
  std::vector<char16_t> remainingLetters;
  std::vector<std::u16string> availableWords;
  float bankProgress = 0;
  bool isInitialSetup = true;
  int runtimeMaxLettersInBank = 0;
  std::u16string activeLetterBankString;
  std::string dictionaryReadProblem;  // why the last read gave nothing, "" when it worked
  float runtimeMinWordLength = 0;
  float runtimeMaxWordLength = 0;
  // The level-up's working lists, kept for their memory (ReserveLevelUpRoom).
  mutable std::vector<uint8_t> maskScratch_;
  mutable std::vector<LetterUnlockCandidate> candidatesScratch_;
  detail::WordIndexSet poolScratch_;
  std::vector<std::u16string> freshScratch_, mergeScratch_;
  // Set nodes for the letters the bank may still take; a copy of the picker
  // starts without any (it makes its own at set-up).
  struct SpareBankNodes {
    std::vector<std::set<char16_t>::node_type> nodes;
    SpareBankNodes() = default;
    SpareBankNodes(const SpareBankNodes&) {}
    SpareBankNodes& operator=(const SpareBankNodes&) { return *this; }
    SpareBankNodes(SpareBankNodes&&) = default;
    SpareBankNodes& operator=(SpareBankNodes&&) = default;
  };
  SpareBankNodes spareBankNodes_;
  // LogCurrentState's line and its letters, kept between lines.
  std::string logLine_;
  std::u16string logLetters_;
};

// Adds LetterPicker to the scene loader's component types.
void RegisterLetterPicker();

}  // namespace qs::game
