// Creation, scene fields, the saved-run restore and the state dump.
#include "game/words/LetterPicker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "game/board/GameManager.h"

namespace qs::game {

LetterPicker* LetterPicker::Instance() { return SingleInstance<LetterPicker>::Get(); }

void RegisterLetterPicker() { ComponentRegistry::Get().Register<LetterPicker>("LetterPicker"); }

bool ParseJson(const nlohmann::json& j, StartBankPreset& out) {
  if (!j.is_object()) return false;
  StartBankPreset p;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "letterBankString") {
      if (!qs::ParseJson(it.value(), p.letterBankString)) return false;
    } else if (it.key() == "startLettersCount") {
      if (!qs::ParseJson(it.value(), p.startLettersCount)) return false;
      p.startLettersCount = std::max(p.startLettersCount, 1);
    } else {
      return false;  // a misspelt field would otherwise pass silently
    }
  }
  out = std::move(p);
  return true;
}

void LetterPicker::ReadFields(FieldReader& f) {
  f.Enum("mode", mode,
         {{"RandomizedBank", PickerMode::RandomizedBank},
          {"Sequential", PickerMode::Sequential},
          {"PureSequential", PickerMode::PureSequential}});
  f("dictionaryFile", dictionaryFile)("letterBankString", letterBankString);
  f.Min("startLettersCount", startLettersCount, 1);
  f.Min("openingFamiliarWords", openingFamiliarWords, 0);
  f("randomizedStartBanks", randomizedStartBanks);
  f.Min("maxLettersInBank", maxLettersInBank, 0);
  f.Min("lettersPerLevel", lettersPerLevel, 0.0f);
  f.Enum("lettersGrowthMode", lettersGrowthMode,
         {{"ConstantPerStep", LettersGrowthMode::ConstantPerStep},
          {"CurveByUnlockedTiles", LettersGrowthMode::CurveByUnlockedTiles}});
  f("lettersPerStepByUnlockedTiles", lettersPerStepByUnlockedTiles);
  f.Min("minNewWordsPerUnlockedLetter", minNewWordsPerUnlockedLetter, 0);
  f.Min("startMinWordLength", startMinWordLength, 3);
  f.Min("startMaxWordLength", startMaxWordLength, 3);
  f.Min("MAX_LEN", MAX_LEN, 3);
  f.Enum("wordLengthGrowthMode", wordLengthGrowthMode,
         {{"StaticRange", WordLengthGrowthMode::StaticRange},
          {"DeltaPerLevel", WordLengthGrowthMode::DeltaPerLevel},
          {"DeltaPerLevelByUnlockedTilesCurve", WordLengthGrowthMode::DeltaPerLevelByUnlockedTilesCurve}});
  f.Min("minWordLengthDeltaPerLevel", minWordLengthDeltaPerLevel, 0.0f);
  f.Min("maxWordLengthDeltaPerLevel", maxWordLengthDeltaPerLevel, 0.0f);
  f("maxWordLengthDeltaByUnlockedTiles", maxWordLengthDeltaByUnlockedTiles);
  f("minWordLengthDeltaByUnlockedTiles", minWordLengthDeltaByUnlockedTiles);
  f("debugLogState", debugLogState)("OVERLAP_TARGET_COUNT", OVERLAP_TARGET_COUNT);
}

int LetterPicker::MaxLen() const { return std::clamp(MAX_LEN, ABS_MIN_LEN, MAX_LEN_LIMIT); }

void LetterPicker::Awake() {
  if (!SingleInstance<LetterPicker>::ClaimOrDestroyObject(*this)) return;
  // The other modes are kept as configuration values only.
  mode = PickerMode::RandomizedBank;
  InitializeRandomizedBankMode();
}

std::vector<std::u16string> LetterPicker::WordsContaining(char16_t letter) const {
  std::vector<std::u16string> out;
  auto it = wordsByLetter.find(letter);
  if (it == wordsByLetter.end()) return out;
  out.reserve(it->second.size());
  for (uint32_t i : it->second) out.push_back(allWordsForBank[i]);
  return out;
}

void LetterPicker::RestoreState(std::u16string savedActiveLetterBankString, std::set<char16_t> savedBank,
                                std::vector<char16_t> savedRemainingLetters,
                                std::vector<std::u16string> savedAvailableWords, float savedBankProgress,
                                float savedRuntimeMinWordLength, float savedRuntimeMaxWordLength) {
  activeLetterBankString = std::move(savedActiveLetterBankString);
  bank = std::move(savedBank);
  remainingLetters = std::move(savedRemainingLetters);
  availableWords = std::move(savedAvailableWords);
  hasBank = true;
  // A save file is outside data: a progress or a length that is not a number
  // would freeze the growth for the rest of the run (every comparison with it
  // fails), so such a value restarts from the beginning instead.
  bankProgress = std::isfinite(savedBankProgress) ? savedBankProgress : 0.0f;
  int startMin = 0, startMax = 0;
  GetStartWordLengthRange(startMin, startMax);
  runtimeMinWordLength =
      std::isfinite(savedRuntimeMinWordLength) ? savedRuntimeMinWordLength : float(startMin);
  runtimeMaxWordLength =
      std::isfinite(savedRuntimeMaxWordLength) ? savedRuntimeMaxWordLength : float(startMax);
  allWordsForBank = LoadDictionaryFilteredToAlphabet(activeLetterBankString);
  BuildWordsByLetterIndex();
  isInitialSetup = false;
  ReserveLevelUpRoom();
}

bool LetterPicker::IsMaxedOut() const {
  if (!hasBank || remainingLetters.empty()) return true;
  return IsBankAtCap();
}

std::u16string LetterPicker::GetBankDisplay() const {
  if (!hasBank) return u"N/A";
  return std::u16string(bank.begin(), bank.end());  // the set keeps character order
}

void LetterPicker::DebugPrintState() { LogCurrentState("DebugPrintState"); }

std::vector<uint8_t> LetterPicker::BankMask() const {
  std::vector<uint8_t> mask(0x10000, 0);
  for (char16_t c : bank) mask[c] = 1;
  return mask;
}

void LetterPicker::ReserveLevelUpRoom() {
  // The level-up that unlocks a letter works in these lists: their room is
  // taken with the pool, at set-up, for a pool that up to doubles.
  maskScratch_.reserve(0x10000);
  candidatesScratch_.reserve(remainingLetters.size());
  const size_t pool = std::max<size_t>(availableWords.size(), 64);
  poolScratch_.Reset(2 * pool);
  freshScratch_.reserve(pool);
  mergeScratch_.reserve(2 * pool);
  // A set node for every letter the bank may still take.
  std::set<char16_t> nodes;
  for (char16_t c : remainingLetters) nodes.insert(c);
  auto& spare = spareBankNodes_.nodes;
  spare.clear();
  spare.reserve(nodes.size());
  while (!nodes.empty()) spare.push_back(nodes.extract(nodes.begin()));
}

std::vector<uint8_t>& LetterPicker::BankMaskInScratch() const {
  maskScratch_.assign(0x10000, 0);
  for (char16_t c : bank) maskScratch_[c] = 1;
  return maskScratch_;
}

bool LetterPicker::IsSpelledWith(const std::vector<uint8_t>& mask, std::u16string_view word) {
  for (char16_t c : word)
    if (!mask[c]) return false;
  return true;
}

uint64_t LetterPicker::LetterBitsOf(const std::set<char16_t>& letters) const {
  uint64_t bits = 0;
  for (size_t i = 0; i < bitLetters.size(); ++i)
    if (letters.count(bitLetters[i])) bits |= uint64_t(1) << i;
  return bits;
}

int LetterPicker::CountDictionaryWordsInBank() const {
  int n = 0;
  if (HasLetterBits()) {
    const uint64_t bits = LetterBitsOf(bank);
    for (uint32_t i = 0; i < allWordsForBank.size(); ++i) n += ListWordSpelledWith(i, bits);
    return n;
  }
  const std::vector<uint8_t> mask = BankMask();
  for (const auto& w : allWordsForBank)
    if (IsSpelledWith(mask, w)) ++n;
  return n;
}

void LetterPicker::LogCurrentState(std::string_view reason) {
  if (!debugLogState || !hasBank) return;
  int minLen = 0, maxLen = 0;
  GetCurrentWordLengthRange(minLen, maxLen);
  int inRange = 0;
  for (const auto& w : availableWords)
    if (int(w.size()) >= minLen && int(w.size()) <= maxLen) ++inRange;
  const GameManager* board = GameManager::Instance();
  // Written on every level-up: the line is put together in buffers kept from
  // the first one (written at set-up), with room for a long bank, so a
  // level-up frame takes no memory for it.
  std::string& line = logLine_;
  line.reserve(512);
  logLetters_.reserve(128);
  auto number = [&line](long long v) {
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  auto letters = [&](const auto& from) {
    // One by one: assigning from a set's iterators would build a temporary string.
    logLetters_.clear();
    for (char16_t c : from) logLetters_.push_back(c);
    AppendUtf8(logLetters_, line);
  };
  line.clear();
  line += "[LetterPicker] State (";
  line += reason;
  line += "): ";
  number(CountDictionaryWordsInBank());
  line += " words spellable, range ";
  number(minLen);
  line += '-';
  number(maxLen);
  line += ", ";
  number(inRange);
  line += " of ";
  number((long long)availableWords.size());
  line += " pool words in range, unlocked tiles ";
  number(GetUnlockedTilesCount());
  line += ", free cells ";
  if (board)
    number(board->CountFreeCells());
  else
    line += "n/a";
  line += ", bank ";
  letters(bank);
  line += ", remaining ";
  letters(remainingLetters);
  char progress[32];
  std::snprintf(progress, sizeof progress, "%.2f", double(bankProgress));
  line += ", progress ";
  line += progress;
  Log::Info(line);
}

}  // namespace qs::game
