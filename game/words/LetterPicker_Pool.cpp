// The word pool: the opening set of overlapping, evenly long words, the
// length-bucket rotation, and the choice of the next word.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "game/words/LetterPicker.h"

namespace qs::game {

namespace {

// floor() to int without the undefined behaviour of converting a float that
// does not fit; the callers clamp the result to the length bounds anyway.
int FloorToInt(float v) {
  if (!(v == v)) return INT_MIN;
  if (v >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
  if (v <= -2147483648.0f) return INT_MIN;
  return int(std::floor(v));
}

bool InRange(size_t length, int minLen, int maxLen) { return int(length) >= minLen && int(length) <= maxLen; }

}  // namespace

std::optional<std::u16string> LetterPicker::GetRandomWord() { return GetWord_RandomizedBank(); }

std::optional<std::u16string> LetterPicker::GetWord_RandomizedBank() {
  if (availableWords.empty()) ResetAvailableWords();
  if (availableWords.empty()) return std::nullopt;
  int minLen = 0, maxLen = 0;
  GetCurrentWordLengthRange(minLen, maxLen);
  auto pick = std::find_if(availableWords.begin(), availableWords.end(),
                           [&](const std::u16string& w) { return InRange(w.size(), minLen, maxLen); });
  if (pick == availableWords.end())
    pick = std::find_if(availableWords.begin(), availableWords.end(),
                        [&](const std::u16string& w) { return int(w.size()) <= maxLen; });
  if (pick == availableWords.end()) pick = availableWords.begin();
  // Taken words go to the back, so every word comes round again in turn.
  std::rotate(pick, pick + 1, availableWords.end());
  return availableWords.back();
}

void LetterPicker::GetCurrentWordLengthRange(int& minLen, int& maxLen) const {
  if (wordLengthGrowthMode == WordLengthGrowthMode::StaticRange) {
    minLen = startMinWordLength;
    maxLen = startMaxWordLength;
  } else {
    minLen = FloorToInt(runtimeMinWordLength);
    maxLen = FloorToInt(runtimeMaxWordLength);
  }
  const int top = MaxLen();
  minLen = std::clamp(minLen, ABS_MIN_LEN, top);
  maxLen = std::clamp(maxLen, minLen, top);
}

void LetterPicker::GetStartWordLengthRange(int& minLen, int& maxLen) const {
  const int top = MaxLen();
  minLen = std::clamp(startMinWordLength, ABS_MIN_LEN, top);
  maxLen = std::clamp(startMaxWordLength, minLen, top);
}

int LetterPicker::GetOverlapLength(std::u16string_view wordA, std::u16string_view wordB) {
  const size_t shorter = std::min(wordA.size(), wordB.size());
  // B starts with A's ending read backwards; the whole shorter word may match.
  size_t reverse = 0;
  while (reverse < shorter && wordA[wordA.size() - 1 - reverse] == wordB[reverse]) ++reverse;
  // A's ending continued by B's start, never the whole of the shorter word.
  size_t forward = 0;
  for (size_t k = shorter > 0 ? shorter - 1 : 0; k >= size_t(MIN_OVERLAP_LENGTH); --k) {
    if (wordA.substr(wordA.size() - k) == wordB.substr(0, k)) {
      forward = k;
      break;
    }
  }
  const int best = int(std::max(reverse, forward));
  return best < MIN_OVERLAP_LENGTH ? 0 : best;
}

namespace {

// Every prefix (of at least minLength letters) of a list of words, each with
// the ascending indices of the words that start with it. This is what makes
// the pair search cheap: the words that B can be for a given A and overlap L
// are exactly those starting with A's last L letters, forwards or backwards.
class PrefixIndex {
 public:
  PrefixIndex(const std::vector<std::u16string>& words, int minLength) : words_(words), min_(minLength) {
    size_t total = 0;
    for (const auto& w : words)
      if (int(w.size()) >= min_) total += w.size() - size_t(min_) + 1;
    size_t cap = 16;
    while (cap < total * 2) cap *= 2;
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;

    std::vector<uint32_t> groupOf;  // one per prefix, in word order
    groupOf.reserve(total);
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < words.size(); ++i) {
      const std::u16string& w = words[i];
      uint64_t h = kSeed;
      for (size_t k = 1; k <= w.size(); ++k) {
        h = Mix(h, w[k - 1]);
        if (int(k) < min_) continue;
        Slot& s = slots_[Probe(h, w.data(), 1, k)];
        if (s.group == kNone) {
          s = Slot{uint32_t(h >> 32), i, uint32_t(counts.size()), uint32_t(k)};
          counts.push_back(0);
        }
        ++counts[s.group];
        groupOf.push_back(s.group);
      }
    }
    start_.assign(counts.size() + 1, 0);
    for (size_t g = 0; g < counts.size(); ++g) start_[g + 1] = start_[g] + counts[g];
    members_.assign(groupOf.size(), 0);
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    size_t e = 0;
    for (uint32_t i = 0; i < words.size(); ++i) {
      const size_t prefixes = int(words[i].size()) >= min_ ? words[i].size() - size_t(min_) + 1 : 0;
      for (size_t p = 0; p < prefixes; ++p) members_[fill[groupOf[e++]]++] = i;
    }
  }

  // The words starting with the len characters at key, key + step, ...
  // (step -1 reads a word's ending backwards), in ascending index order.
  std::pair<const uint32_t*, const uint32_t*> Find(const char16_t* key, std::ptrdiff_t step,
                                                   size_t len) const {
    uint64_t h = kSeed;
    for (size_t k = 0; k < len; ++k) h = Mix(h, key[std::ptrdiff_t(k) * step]);
    const Slot& s = slots_[Probe(h, key, step, len)];
    if (s.group == kNone) return {nullptr, nullptr};
    return {members_.data() + start_[s.group], members_.data() + start_[s.group + 1]};
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;
  struct Slot {
    uint32_t tag = 0;
    uint32_t rep = 0;  // a word with this prefix
    uint32_t group = kNone;
    uint32_t len = 0;
  };
  static uint64_t Mix(uint64_t h, char16_t c) {
    h ^= c;
    h *= 0x100000001b3ull;
    return h;
  }
  static uint64_t Spread(uint64_t h) {  // splitmix64's finaliser: FNV's low bits are weak
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
  }
  // The slot holding this key, or the empty slot where it would go (the
  // table is never more than half full, so there always is one).
  size_t Probe(uint64_t h, const char16_t* key, std::ptrdiff_t step, size_t len) const {
    const uint32_t tag = uint32_t(h >> 32);
    for (size_t at = Spread(h) & mask_;; at = (at + 1) & mask_) {
      const Slot& s = slots_[at];
      if (s.group == kNone) return at;
      if (s.tag != tag || s.len != len) continue;
      const std::u16string& rep = words_[s.rep];
      size_t k = 0;
      while (k < len && rep[k] == key[std::ptrdiff_t(k) * step]) ++k;
      if (k == len) return at;
    }
  }

  const std::vector<std::u16string>& words_;
  int min_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<uint32_t> start_;
  std::vector<uint32_t> members_;
};

}  // namespace

// The pairs are taken in the order of a list of every ordered overlapping pair
// (i, j), i the outer loop, sorted by overlap, longest first, ties kept in
// that order. Building that list is quadratic in the pool (a full bank's
// dictionary would need billions of pairs), so the walk is done level by
// level instead: at overlap L, each untaken word A in pool order takes the
// earliest untaken B that overlaps it by exactly L. Every B that overlaps A
// by L or more starts with A's last L letters read backwards, or forwards
// (then being longer than L); and none of them overlaps by more unless it was
// taken already, or A would have been paired at that higher level.
std::optional<std::vector<WordPair>> LetterPicker::PickOverlappingPairs(
    const std::vector<std::u16string>& pool, int targetCount) {
  const PrefixIndex index(pool, MIN_OVERLAP_LENGTH);
  size_t longest = 0;
  for (const auto& w : pool) longest = std::max(longest, w.size());
  std::vector<char> used(pool.size(), 0);
  std::vector<WordPair> pairs;
  int taken = 0;
  bool anyPair = false;
  constexpr uint32_t kNone = UINT32_MAX;
  for (size_t L = longest; L >= size_t(MIN_OVERLAP_LENGTH); --L) {
    for (uint32_t i = 0; i < pool.size(); ++i) {
      if (used[i]) continue;
      const std::u16string& a = pool[i];
      if (a.size() < L) continue;
      uint32_t best = kNone;
      auto [rb, re] = index.Find(a.data() + a.size() - 1, -1, L);
      for (const uint32_t* m = rb; m != re; ++m)
        if (*m != i && !used[*m]) {
          best = *m;
          break;
        }
      if (a.size() > L) {
        auto [fb, fe] = index.Find(a.data() + a.size() - L, 1, L);
        for (const uint32_t* m = fb; m != fe && *m < best; ++m)
          if (*m != i && !used[*m] && pool[*m].size() > L) {
            best = *m;
            break;
          }
      }
      if (best == kNone) continue;
      anyPair = true;
      if (taken >= targetCount) return pairs;  // only asked whether any pair exists
      pairs.push_back(WordPair{a, pool[best], int(L)});
      used[i] = used[best] = 1;
      taken += 2;
      if (taken >= targetCount) return pairs;
    }
  }
  if (!anyPair) return std::nullopt;
  return pairs;
}

bool LetterPicker::TryCreateShuffledTopPool(const std::vector<std::u16string>& pool) {
  // The pool is the bank's dictionary, so its words are distinct; should a
  // caller pass a word twice, it still lands in the result once.
  std::vector<std::u16string> words;
  words.reserve(pool.size());
  {
    std::unordered_set<std::u16string_view> seen;
    seen.reserve(pool.size());
    for (const auto& w : pool)
      if (seen.insert(w).second) words.push_back(w);
  }
  const int64_t size = int64_t(words.size());
  if (size < int64_t(startLettersCount) || size < int64_t(OVERLAP_TARGET_COUNT)) return false;
  const auto pairs = PickOverlappingPairs(words, OVERLAP_TARGET_COUNT);
  if (!pairs) return false;
  std::vector<std::u16string> opening;
  for (const WordPair& p : *pairs) {
    opening.push_back(p.WordA);
    if (int64_t(opening.size()) < int64_t(OVERLAP_TARGET_COUNT)) opening.push_back(p.WordB);
  }
  if (int64_t(opening.size()) < int64_t(OVERLAP_TARGET_COUNT)) return false;

  std::vector<std::u16string> candidates;
  {
    const std::unordered_set<std::u16string_view> chosen(opening.begin(), opening.end());
    for (const auto& w : words)
      if (!chosen.count(w)) candidates.push_back(w);
  }
  const int64_t needed = int64_t(startLettersCount) - int64_t(opening.size());
  if (needed > 0) AddSpreadBalancedWords(opening, candidates, int(needed));
  if (int64_t(opening.size()) < int64_t(startLettersCount)) {
    Shuffle(candidates);
    const size_t missing = size_t(int64_t(startLettersCount) - int64_t(opening.size()));
    for (size_t k = 0; k < missing && k < candidates.size(); ++k) opening.push_back(candidates[k]);
  }

  int startMin = 0, startMax = 0;
  GetStartWordLengthRange(startMin, startMax);
  std::vector<std::u16string> front = BuildRoundRobinByLength(opening, startMin, startMax);
  std::vector<std::u16string> rest;
  {
    const std::unordered_set<std::u16string_view> inFront(front.begin(), front.end());
    for (const auto& w : words)
      if (!inFront.count(w)) rest.push_back(w);
  }
  std::vector<std::u16string> back = BuildRoundRobinByLength(rest, ABS_MIN_LEN, MaxLen());
  front.insert(front.end(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
  availableWords = std::move(front);
  return true;
}

void LetterPicker::AddSpreadBalancedWords(std::vector<std::u16string>& topPool,
                                          std::vector<std::u16string>& candidates, int needed) const {
  if (candidates.empty() || needed <= 0) return;
  int minLen = 0, maxLen = 0;
  GetStartWordLengthRange(minLen, maxLen);
  std::vector<int> counts = BuildLengthCounts(topPool, minLen, maxLen);
  for (int round = 0; round < needed && !candidates.empty(); ++round) {
    const int unchangedSpread = ComputeSpread(counts);
    size_t best = 0;
    int bestFlag = 0, bestSpread = 0, bestSlot = 0;
    for (size_t c = 0; c < candidates.size(); ++c) {
      const int slot = GetLengthIndex(int(candidates[c].size()), minLen, maxLen);
      int flag = 1, spread = unchangedSpread, slotCount = INT_MAX;
      if (slot >= 0) {
        flag = 0;
        ++counts[size_t(slot)];
        spread = ComputeSpread(counts);
        slotCount = counts[size_t(slot)];
        --counts[size_t(slot)];
      }
      bool take = c == 0;
      if (!take) {
        if (flag != bestFlag)
          take = flag < bestFlag;
        else if (spread != bestSpread)
          take = spread < bestSpread;
        else if (slotCount != bestSlot)
          take = slotCount < bestSlot;
        else
          take = SharedRandom().Value() < 0.5f;
      }
      if (take) {
        best = c;
        bestFlag = flag;
        bestSpread = spread;
        bestSlot = slotCount;
      }
    }
    const int slot = GetLengthIndex(int(candidates[best].size()), minLen, maxLen);
    if (slot >= 0) ++counts[size_t(slot)];
    topPool.push_back(std::move(candidates[best]));
    candidates.erase(candidates.begin() + std::ptrdiff_t(best));
  }
}

std::vector<std::u16string> LetterPicker::BuildRoundRobinByLength(
    const std::vector<std::u16string>& words) const {
  return BuildRoundRobinByLength(words, ABS_MIN_LEN, MaxLen());
}

std::vector<std::u16string> LetterPicker::BuildRoundRobinByLength(const std::vector<std::u16string>& words,
                                                                  int minLen, int maxLen) const {
  std::vector<std::u16string> out;
  if (words.empty()) return out;
  const int top = MaxLen();
  minLen = std::clamp(minLen, ABS_MIN_LEN, top);
  maxLen = std::clamp(maxLen, minLen, top);
  std::vector<std::vector<std::u16string>> buckets(size_t(maxLen - minLen + 1));
  std::vector<std::u16string> others;
  for (const auto& w : words) {
    const int slot = GetLengthIndex(int(w.size()), minLen, maxLen);
    (slot >= 0 ? buckets[size_t(slot)] : others).push_back(w);
  }
  for (auto& b : buckets) Shuffle(b);
  Shuffle(others);
  out.reserve(words.size());
  // Shortest first in every pass: 3, 4, 5, 3, 4, 5, ... until the buckets run dry.
  for (size_t pass = 0;; ++pass) {
    bool dealt = false;
    for (auto& b : buckets) {
      if (pass < b.size()) {
        out.push_back(std::move(b[pass]));
        dealt = true;
      }
    }
    if (!dealt) break;
  }
  for (auto& w : others) out.push_back(std::move(w));
  return out;
}

std::vector<std::u16string> LetterPicker::InterleaveAlternating(
    const std::vector<std::u16string>& newWords, const std::vector<std::u16string>& existingWords) {
  if (newWords.empty()) return existingWords;
  if (existingWords.empty()) return newWords;
  std::vector<std::u16string> out;
  out.reserve(newWords.size() + existingWords.size());
  size_t n = 0, e = 0;
  while (n < newWords.size() || e < existingWords.size()) {
    if (n < newWords.size()) out.push_back(newWords[n++]);
    if (e < existingWords.size()) out.push_back(existingWords[e++]);
  }
  return out;
}

std::vector<int> LetterPicker::BuildLengthCounts(const std::vector<std::u16string>& words, int minLen,
                                                 int maxLen) {
  // Ranges come clamped to [ABS_MIN_LEN, MaxLen()], so the array stays small.
  std::vector<int> counts(maxLen >= minLen ? size_t(maxLen - minLen + 1) : 0, 0);
  for (const auto& w : words) {
    const int slot = GetLengthIndex(int(w.size()), minLen, maxLen);
    if (slot >= 0) ++counts[size_t(slot)];
  }
  return counts;
}

int LetterPicker::ComputeSpread(const std::vector<int>& counts) {
  if (counts.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
  return *hi - *lo;
}

int LetterPicker::ComputeSpreadForRange(const std::vector<std::u16string>& words, int minLen, int maxLen) {
  return ComputeSpread(BuildLengthCounts(words, minLen, maxLen));
}

int LetterPicker::GetLengthIndex(int length, int minLen, int maxLen) {
  if (length < minLen || length > maxLen) return -1;
  return length - minLen;
}

}  // namespace qs::game
