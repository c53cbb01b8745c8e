// The word list, the letter sequence, the start bank and the letter index.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/words/LetterPicker.h"
#include "game/words/LetterPicker_WordSet.h"
#include "game/words/WordListProblemMessage.h"

namespace qs::game {

namespace {

// The shipped list is a few hundred kilobytes; anything this large is not a
// word list, and reading it whole would only cost memory.
constexpr std::size_t kMaxWordListBytes = std::size_t(16) << 20;

// White space as the word-list rules mean it: the Unicode space separators,
// the ASCII and Latin-1 control spaces, and the line and paragraph separators.
bool IsWhiteSpace(char16_t c) {
  if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
  if (c < 0x1680) return false;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Each character once, in order of first occurrence.
std::u16string Distinct(std::u16string_view s) {
  std::u16string out;
  std::unordered_set<char16_t> seen;
  for (char16_t c : s)
    if (seen.insert(c).second) out.push_back(c);
  return out;
}

}  // namespace

std::u16string LetterPicker::NormalizeLetterSequence(std::u16string_view raw) {
  std::u16string out;
  out.reserve(raw.size());
  for (char16_t c : raw)
    if (!IsWhiteSpace(c)) out.push_back(c);
  return ToUpper16(out);
}

std::u16string LetterPicker::NormalizeLetterSequence(std::string_view rawUtf8) {
  return NormalizeLetterSequence(std::u16string_view(FromUtf8(rawUtf8)));
}

std::vector<std::u16string> LetterPicker::FilterWordList(std::string_view utf8Text,
                                                         std::u16string_view alphabet, int maxLen) {
  std::vector<std::u16string> words;
  const std::u16string letters = NormalizeLetterSequence(alphabet);
  if (letters.empty() || maxLen < ABS_MIN_LEN) return words;
  std::vector<uint8_t> allowed(0x10000, 0);
  for (char16_t c : letters) allowed[c] = 1;
  const size_t longest = size_t(maxLen);

  // An editor saving "UTF-8 with signature" puts a byte-order mark in front;
  // it belongs to the encoding, not to the first word.
  if (utf8Text.substr(0, 3) == "\xEF\xBB\xBF") utf8Text.remove_prefix(3);

  // Lines are split on the bytes CR and LF, which UTF-8 never uses inside a
  // character, so splitting before decoding gives the same entries. Nearly
  // every line is plain ASCII and is handled without decoding.
  // About one word per eight bytes; the set and the list grow past a guess that is too small.
  const size_t guess = std::min(utf8Text.size() / 8, size_t(1) << 18);
  detail::WordIndexSet seen(guess);
  words.reserve(guess);
  std::u16string word;
  const size_t n = utf8Text.size();
  size_t i = 0;
  while (i < n) {
    size_t end = i;
    unsigned char high = 0;
    while (end < n && utf8Text[end] != '\r' && utf8Text[end] != '\n') high |= (unsigned char)utf8Text[end++];
    const std::string_view line = utf8Text.substr(i, end - i);
    i = end + 1;
    word.clear();
    if (high < 0x80) {
      size_t b = 0, e = line.size();
      while (b < e && IsWhiteSpace(char16_t((unsigned char)line[b]))) ++b;
      while (e > b && IsWhiteSpace(char16_t((unsigned char)line[e - 1]))) --e;
      const size_t len = e - b;
      if (len < size_t(ABS_MIN_LEN) || len > longest) continue;
      word.resize(len);
      bool spelled = true;
      for (size_t k = 0; k < len; ++k) {
        char16_t c = char16_t((unsigned char)line[b + k]);
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        spelled &= allowed[c] != 0;
        word[k] = c;
      }
      if (!spelled) continue;
    } else {
      const std::u16string decoded = FromUtf8(line);  // bad bytes become U+FFFD, never a letter
      size_t b = 0, e = decoded.size();
      while (b < e && IsWhiteSpace(decoded[b])) ++b;
      while (e > b && IsWhiteSpace(decoded[e - 1])) --e;
      const size_t len = e - b;
      if (len < size_t(ABS_MIN_LEN) || len > longest) continue;
      word = ToUpper16(std::u16string_view(decoded).substr(b, len));
      if (!std::all_of(word.begin(), word.end(), [&](char16_t c) { return allowed[c] != 0; })) continue;
    }
    seen.Append(words, word);
  }
  return words;
}

std::vector<std::u16string> LetterPicker::LoadDictionaryFilteredToAlphabet(std::u16string_view alphabet) {
  dictionaryReadProblem.clear();
  if (NormalizeLetterSequence(alphabet).empty()) return {};
  if (dictionaryFile.empty()) {
    dictionaryReadProblem = "no word list is assigned";
    return {};
  }
  const std::filesystem::path path = std::filesystem::path(world().assetsDir) / dictionaryFile;
  const ReadResult read = Files::ReadAllText(path, kMaxWordListBytes);
  if (!read.Ok()) {
    // A list that cannot be read counts as an empty one.
    dictionaryReadProblem = read.status.message;
    return {};
  }
  // A scene loaded again (the next run after a lost one) reads the same list
  // for the same letters: filtering it was a third of the reload. The list
  // is known by its whole text, not its name or date, so a list changed on
  // disk is filtered again however quickly it changed.
  struct LastFiltered {
    std::string text;
    std::u16string alphabet;
    int maxLen = -1;
    std::vector<std::u16string> words;
  };
  static LastFiltered last;  // the frame thread's only, as every scene load
  if (last.maxLen == MaxLen() && last.alphabet == alphabet && last.text == read.text) return last.words;
  std::vector<std::u16string> words = FilterWordList(read.text, alphabet, MaxLen());
  last = {read.text, std::u16string(alphabet), MaxLen(), words};
  return words;
}

std::string LetterPicker::LoadPlayableWordList() {
  allWordsForBank = LoadDictionaryFilteredToAlphabet(activeLetterBankString);
  if (allWordsForBank.empty()) {
    if (!dictionaryReadProblem.empty()) return dictionaryReadProblem;
    return "no word of " + std::to_string(ABS_MIN_LEN) + " to " + std::to_string(MaxLen()) +
           " letters spelled from \"" + ToUtf8(activeLetterBankString) + "\"";
  }
  BuildWordsByLetterIndex();
  BuildPresetBank();
  const std::vector<uint8_t> mask = BankMask();
  const bool anyPlayable = std::any_of(allWordsForBank.begin(), allWordsForBank.end(),
                                       [&](const std::u16string& w) { return IsSpelledWith(mask, w); });
  if (!anyPlayable) return "no word can be built from the start letters";
  return {};
}

void LetterPicker::ClampWordLengthConfiguration() {
  const int maxLen = MaxLen();
  startMinWordLength = std::clamp(startMinWordLength, ABS_MIN_LEN, maxLen);
  startMaxWordLength = std::clamp(startMaxWordLength, startMinWordLength, maxLen);
  runtimeMinWordLength = float(startMinWordLength);
  runtimeMaxWordLength = float(startMaxWordLength);
}

bool LetterPicker::TryPickRandomConfiguredStartBank(std::u16string& bankString, int& startCount,
                                                    int& presetIndex) const {
  bankString = FromUtf8(letterBankString);
  startCount = startLettersCount;
  presetIndex = -1;
  std::vector<int> usable;
  for (size_t i = 0; i < randomizedStartBanks.size(); ++i)
    if (!NormalizeLetterSequence(std::string_view(randomizedStartBanks[i].letterBankString)).empty())
      usable.push_back(int(i));
  if (usable.empty()) return false;
  const int pick = usable[size_t(SharedRandom().Range(0, int(usable.size())))];
  const StartBankPreset& preset = randomizedStartBanks[size_t(pick)];
  bankString = FromUtf8(preset.letterBankString);
  startCount = std::max(preset.startLettersCount, 1);
  presetIndex = pick;
  return true;
}

void LetterPicker::InitializeRandomizedBankMode() {
  ClampWordLengthConfiguration();
  std::u16string sequence;
  int count = 0, presetIndex = -1;
  TryPickRandomConfiguredStartBank(sequence, count, presetIndex);  // falls back to our own fields
  startLettersCount = std::max(count, 1);
  activeLetterBankString = NormalizeLetterSequence(sequence);
  if (activeLetterBankString.empty()) activeLetterBankString = FromUtf8(DEFAULT_LETTERS);

  std::string problem = LoadPlayableWordList();
  if (!problem.empty() && dictionaryFile != SHIPPED_WORD_LIST) {
    // A list that cannot be played would lose every run at once: play the
    // shipped list instead, and say so once (not again on every restart).
    const std::string configured = dictionaryFile;
    dictionaryFile = SHIPPED_WORD_LIST;
    if (LoadPlayableWordList().empty()) {
      Log::Once(LogLevel::Warning, "words-fallback:" + configured,
                "[LetterPicker] Word list \"" + configured + "\" cannot be used (" + problem +
                    "); using the shipped list \"" + SHIPPED_WORD_LIST + "\".");
      problem.clear();
    } else {
      dictionaryFile = configured;  // no better list to offer: go on with this one
      problem = LoadPlayableWordList();
    }
  }
  if (allWordsForBank.empty()) {
    // Without words there are no cards; say why once, since nothing else will.
    if (!dictionaryReadProblem.empty())
      Log::Once(LogLevel::Warning, "words-disabled:" + dictionaryFile + ":" + dictionaryReadProblem,
                "[LetterPicker] Word list unavailable (" + dictionaryReadProblem +
                    "); the letter supply is disabled.");
    else
      Log::Once(LogLevel::Warning, "words-disabled:" + dictionaryFile,
                "[LetterPicker] Word list \"" + dictionaryFile + "\" has no word of " +
                    std::to_string(ABS_MIN_LEN) + " to " + std::to_string(MaxLen()) +
                    " letters spelled from \"" + ToUtf8(activeLetterBankString) +
                    "\"; the letter supply is disabled.");
    ShowWordListProblemMessage(world());
    SetEnabled(false);
    return;
  }
  if (!problem.empty()) {
    Log::Once(LogLevel::Warning, "words-unplayable:" + dictionaryFile,
              "[LetterPicker] Word list \"" + dictionaryFile + "\": " + problem + ".");
    // Not even the shipped list can be played: no card will come.
    ShowWordListProblemMessage(world());
  }
  ResetAvailableWords();
  ReserveLevelUpRoom();
  LogCurrentState("Setup");
}

void LetterPicker::BuildWordsByLetterIndex() {
  // The index of the same words, kept from the last scene load (see
  // LoadDictionaryFilteredToAlphabet): it depends on nothing else.
  struct LastIndex {
    std::vector<std::u16string> words;
    std::unordered_map<char16_t, std::vector<uint32_t>> byLetter;
    std::vector<uint64_t> bits;
    std::vector<char16_t> letters;
    bool valid = false;
  };
  static LastIndex last;  // the frame thread's only
  if (last.valid && last.words == allWordsForBank) {
    wordsByLetter = last.byLetter;
    wordLetterBits = last.bits;
    bitLetters = last.letters;
    return;
  }
  wordsByLetter.clear();
  // Built through a dense table: one map lookup per letter, not per character.
  std::vector<int32_t> listOf(0x10000, -1);
  std::vector<std::pair<char16_t, std::vector<uint32_t>>> lists;
  for (size_t i = 0; i < allWordsForBank.size(); ++i) {
    const std::u16string& w = allWordsForBank[i];
    for (size_t k = 0; k < w.size(); ++k) {
      // Listed once under each letter, however often the letter occurs.
      if (w.find(w[k]) != k) continue;
      int32_t& slot = listOf[w[k]];
      if (slot < 0) {
        slot = int32_t(lists.size());
        lists.push_back({w[k], {}});
      }
      lists[size_t(slot)].second.push_back(uint32_t(i));
    }
  }
  // The same walk in bits, once the list's alphabet is known to fit.
  wordLetterBits.clear();
  bitLetters.clear();
  if (lists.size() <= 64) {
    for (const auto& entry : lists) bitLetters.push_back(entry.first);
    wordLetterBits.reserve(allWordsForBank.size());
    for (const std::u16string& w : allWordsForBank) {
      uint64_t bits = 0;
      for (char16_t c : w) bits |= uint64_t(1) << listOf[c];
      wordLetterBits.push_back(bits);
    }
  }
  for (auto& [letter, list] : lists) wordsByLetter.emplace(letter, std::move(list));
  last = {allWordsForBank, wordsByLetter, wordLetterBits, bitLetters, true};
}

void LetterPicker::BuildPresetBank() {
  std::u16string letters = Distinct(NormalizeLetterSequence(std::u16string_view(activeLetterBankString)));
  if (letters.empty()) letters = FromUtf8(DEFAULT_LETTERS);
  const int count = int(letters.size());
  if (startLettersCount > count) startLettersCount = count;
  runtimeMaxLettersInBank = (maxLettersInBank > 0 && maxLettersInBank < count) ? maxLettersInBank : count;
  if (runtimeMaxLettersInBank < startLettersCount) startLettersCount = runtimeMaxLettersInBank;
  const size_t start = size_t(std::max(startLettersCount, 0));
  bank = std::set<char16_t>(letters.begin(), letters.begin() + std::ptrdiff_t(start));
  remainingLetters.assign(letters.begin() + std::ptrdiff_t(start), letters.end());
  bankProgress = 0;
  hasBank = true;
}

void LetterPicker::ResetAvailableWords() {
  std::vector<std::u16string> spellable;
  const std::vector<uint8_t> mask = BankMask();
  for (const auto& w : allWordsForBank)
    if (IsSpelledWith(mask, w)) spellable.push_back(w);
  if (spellable.empty()) {
    availableWords.clear();
    return;
  }
  if (isInitialSetup) {
    isInitialSetup = false;
    if (BuildOpeningPool(spellable)) return;  // the dictionary's words are distinct already
  }
  availableWords = BuildRoundRobinByLength(spellable);
}

}  // namespace qs::game
