// Growth on level-up: the length range widens and fractional progress
// unlocks the next letters, whose new words are woven into the pool's front.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"
#include "game/words/LetterPicker.h"
#include "game/words/LetterPicker_WordSet.h"

namespace qs::game {

namespace {

// Growth never runs backwards: a negative amount, or one that is not a
// number at all, adds nothing.
float NonNegative(float v) { return v > 0 ? v : 0.0f; }

// std::clamp with a value that is not a number gives the lower bound.
float ClampLength(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

}  // namespace

void LetterPicker::OnLevelUp() {
  AdvanceWordLengthProgressOnLevelUp();
  if (!hasBank) return;
  const size_t bankSizeBefore = bank.size();
  if (IsBankAtCap()) {
    bankProgress = 0;
  } else {
    bankProgress += EvaluateLettersToAddPerStep(GetUnlockedTilesCount());
    // Progress left over when no letter qualifies is kept, so a later level-up
    // may unlock several letters at once.
    while (bankProgress >= 1 && !remainingLetters.empty() && !IsBankAtCap()) {
      char16_t letter = 0;
      int newWords = 0;
      if (!TryPickNextLetterToUnlock(letter, newWords)) break;
      bankProgress -= 1;
      remainingLetters.erase(std::find(remainingLetters.begin(), remainingLetters.end(), letter));
      if (auto& spare = spareBankNodes_.nodes; !spare.empty()) {  // a node made at set-up carries it
        spare.back().value() = letter;
        bank.insert(std::move(spare.back()));
        spare.pop_back();
      } else {
        bank.insert(letter);
      }
    }
    if (bank.size() > bankSizeBefore) UpdateAvailableWordsAfterLevelUp();
  }
  LogCurrentState("OnLevelUp");
}

void LetterPicker::AdvanceWordLengthProgressOnLevelUp() {
  if (wordLengthGrowthMode == WordLengthGrowthMode::StaticRange) return;
  const int unlocked = GetUnlockedTilesCount();
  const float top = float(MaxLen());
  runtimeMinWordLength = ClampLength(runtimeMinWordLength + EvaluateMinWordLengthDeltaPerLevel(unlocked),
                                     float(ABS_MIN_LEN), top);
  runtimeMaxWordLength = ClampLength(runtimeMaxWordLength + EvaluateMaxWordLengthDeltaPerLevel(unlocked),
                                     runtimeMinWordLength, top);
}

int LetterPicker::GetUnlockedTilesCount() const {
  if (const GameManager* board = GameManager::Instance()) return board->CountUnlockedTiles();
  return int(world().FindObjectsOfType<Tile>().size());
}

float LetterPicker::EvaluateLettersToAddPerStep(int unlockedTiles) const {
  if (lettersGrowthMode == LettersGrowthMode::CurveByUnlockedTiles)
    return NonNegative(lettersPerStepByUnlockedTiles.Evaluate(float(unlockedTiles)));
  return NonNegative(lettersPerLevel);
}

float LetterPicker::EvaluateMinWordLengthDeltaPerLevel(int unlockedTiles) const {
  if (wordLengthGrowthMode == WordLengthGrowthMode::DeltaPerLevelByUnlockedTilesCurve)
    return NonNegative(minWordLengthDeltaByUnlockedTiles.Evaluate(float(unlockedTiles)));
  return NonNegative(minWordLengthDeltaPerLevel);
}

float LetterPicker::EvaluateMaxWordLengthDeltaPerLevel(int unlockedTiles) const {
  if (wordLengthGrowthMode == WordLengthGrowthMode::DeltaPerLevelByUnlockedTilesCurve)
    return NonNegative(maxWordLengthDeltaByUnlockedTiles.Evaluate(float(unlockedTiles)));
  return NonNegative(maxWordLengthDeltaPerLevel);
}

bool LetterPicker::TryPickNextLetterToUnlock(char16_t& chosenLetter, int& newWordsCount) const {
  chosenLetter = 0;
  newWordsCount = 0;
  if (remainingLetters.empty()) return false;
  // One bank mask for every candidate: it is 64 KiB, and zeroing one per
  // candidate letter was most of the level-up frame.
  std::vector<uint8_t>& mask = BankMaskInScratch();
  // Every new word of a candidate holds the candidate, a letter outside the
  // bank, so the only words in play it can meet are those the bank cannot
  // spell: usually none, which spares hashing the whole pool.
  const bool outsideBank =
      std::none_of(remainingLetters.begin(), remainingLetters.end(), [&](char16_t c) { return mask[c]; });
  std::unordered_set<std::u16string_view> existing;
  for (const std::u16string& w : availableWords)
    if (!outsideBank || !IsSpelledWith(mask, w)) existing.insert(w);
  std::vector<LetterUnlockCandidate>& candidates = candidatesScratch_;
  candidates.clear();
  for (char16_t letter : remainingLetters) {
    const int count = CountNewWordsWithMask(letter, existing, mask);
    if (count >= minNewWordsPerUnlockedLetter) candidates.push_back({letter, count});
  }
  if (candidates.empty()) return false;
  // The count only qualifies a letter; every qualifying letter is equally likely.
  const LetterUnlockCandidate& pick = candidates[size_t(SharedRandom().Range(0, int(candidates.size())))];
  chosenLetter = pick.letter;
  newWordsCount = pick.newWords;
  return true;
}

int LetterPicker::CountPotentialNewWordsForLetter(
    char16_t letter, const std::unordered_set<std::u16string_view>& existingWords) const {
  std::vector<uint8_t> mask = BankMask();
  return CountNewWordsWithMask(letter, existingWords, mask);
}

int LetterPicker::CountNewWordsWithMask(char16_t letter,
                                        const std::unordered_set<std::u16string_view>& existingWords,
                                        std::vector<uint8_t>& mask) const {
  auto it = wordsByLetter.find(letter);
  if (it == wordsByLetter.end()) return 0;
  const uint8_t before = mask[letter];
  mask[letter] = 1;
  // The spelling test rejects most words at their first other locked letter,
  // so it goes before the costlier look-up among the words already in play.
  int count = 0;
  if (HasLetterBits()) {
    uint64_t bits = 0;
    for (size_t i = 0; i < bitLetters.size(); ++i)
      if (mask[bitLetters[i]]) bits |= uint64_t(1) << i;
    for (uint32_t index : it->second)
      if (ListWordSpelledWith(index, bits) && !existingWords.count(allWordsForBank[index])) ++count;
  } else {
    for (uint32_t index : it->second) {
      const std::u16string& w = allWordsForBank[index];
      if (!IsSpelledWith(mask, w) || existingWords.count(w)) continue;
      ++count;
    }
  }
  mask[letter] = before;
  return count;
}

void LetterPicker::UpdateAvailableWordsAfterLevelUp() {
  std::vector<std::u16string>& fresh = freshScratch_;
  fresh.clear();
  {
    detail::WordIndexSet& pool = poolScratch_;
    pool.Reset(availableWords.size());
    for (uint32_t i = 0; i < availableWords.size(); ++i) pool.Insert(availableWords, i);
    // Every length joins, not only the current range: the pool skips the
    // others until the range grows to them.
    if (HasLetterBits()) {
      const uint64_t bits = LetterBitsOf(bank);
      for (uint32_t i = 0; i < allWordsForBank.size(); ++i)
        if (ListWordSpelledWith(i, bits) && !pool.Contains(availableWords, allWordsForBank[i]))
          fresh.push_back(allWordsForBank[i]);
    } else {
      const std::vector<uint8_t> mask = BankMask();
      for (const auto& w : allWordsForBank)
        if (IsSpelledWith(mask, w) && !pool.Contains(availableWords, w)) fresh.push_back(w);
    }
  }
  if (fresh.empty()) return;
  Shuffle(fresh);
  // Merged into the kept list, which then trades places with the pool: the
  // old pool's memory serves the next merge.
  InterleaveAlternating(fresh, availableWords, mergeScratch_);
  availableWords.swap(mergeScratch_);
  mergeScratch_.clear();
  fresh.clear();
}

bool LetterPicker::IsBankAtCap() const {
  if (!hasBank) return false;
  return runtimeMaxLettersInBank > 0 && int(bank.size()) >= runtimeMaxLettersInBank;
}

}  // namespace qs::game
