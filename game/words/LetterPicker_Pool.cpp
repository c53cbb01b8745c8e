// The word pool: the opening set of overlapping, evenly long words, the
// length-bucket rotation, and the choice of the next word.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "game/words/LetterPicker.h"
#include "game/words/LetterPicker_WordSet.h"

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

int GetLengthIndex(int length, int minLen, int maxLen) {
  if (length < minLen || length > maxLen) return -1;
  return length - minLen;
}

// One slot per length of [minLen, maxLen] (ranges come clamped to
// [ABS_MIN_LEN, MaxLen()], so the array stays small).
template <class LengthOf>
std::vector<int> BuildLengthCounts(size_t count, LengthOf lengthOf, int minLen, int maxLen) {
  std::vector<int> counts(maxLen >= minLen ? size_t(maxLen - minLen + 1) : 0, 0);
  for (size_t i = 0; i < count; ++i) {
    const int slot = GetLengthIndex(lengthOf(i), minLen, maxLen);
    if (slot >= 0) ++counts[size_t(slot)];
  }
  return counts;
}

int ComputeSpread(const std::vector<int>& counts) {
  if (counts.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
  return *hi - *lo;
}

// The candidate that keeps the lengths most even: in range before out of
// range, then the smaller spread, then the emptier slot; full ties are
// settled by the shared random source, every tied candidate with the same
// chance (the k-th tie replaces the best so far with probability 1/k; a
// fixed one-in-two would hand the pick to the last, least familiar, words
// of the list). Counts the chosen one in.
template <class LengthOf>
size_t PickSpreadBalanced(std::vector<int>& counts, size_t candidates, LengthOf lengthOf, int minLen,
                          int maxLen) {
  const int unchangedSpread = ComputeSpread(counts);
  size_t best = 0;
  int bestFlag = 0, bestSpread = 0, bestSlot = 0;
  size_t ties = 1;
  for (size_t c = 0; c < candidates; ++c) {
    const int slot = GetLengthIndex(lengthOf(c), minLen, maxLen);
    int flag = 1, spread = unchangedSpread, slotCount = INT_MAX;
    if (slot >= 0) {
      flag = 0;
      ++counts[size_t(slot)];
      spread = ComputeSpread(counts);
      slotCount = counts[size_t(slot)];
      --counts[size_t(slot)];
    }
    bool take = c == 0;
    bool tied = false;
    if (!take) {
      if (flag != bestFlag)
        take = flag < bestFlag;
      else if (spread != bestSpread)
        take = spread < bestSpread;
      else if (slotCount != bestSlot)
        take = slotCount < bestSlot;
      else
        tied = true;
    }
    if (tied) {
      ++ties;
      take = SharedRandom().Value() * float(ties) < 1.0f;
    } else if (take) {
      ties = 1;
    }
    if (take) {
      best = c;
      bestFlag = flag;
      bestSpread = spread;
      bestSlot = slotCount;
    }
  }
  const int slot = GetLengthIndex(lengthOf(best), minLen, maxLen);
  if (slot >= 0) ++counts[size_t(slot)];
  return best;
}

// Length buckets over [minLen, maxLen] (already clamped), each shuffled, dealt
// one word per bucket per pass, shortest first; words of other lengths last,
// shuffled too. Items are words or indices of words.
template <class Item, class LengthOf>
std::vector<Item> DealByLength(const std::vector<Item>& items, int minLen, int maxLen, LengthOf lengthOf) {
  std::vector<std::vector<Item>> buckets(size_t(maxLen - minLen + 1));
  std::vector<Item> others;
  for (const Item& item : items) {
    const int slot = GetLengthIndex(lengthOf(item), minLen, maxLen);
    (slot >= 0 ? buckets[size_t(slot)] : others).push_back(item);
  }
  for (auto& b : buckets) LetterPicker::Shuffle(b);
  LetterPicker::Shuffle(others);
  std::vector<Item> out;
  out.reserve(items.size());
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
  for (auto& item : others) out.push_back(std::move(item));
  return out;
}

// The words of a list grouped by their first L letters, for one L at a time:
// each group holds the ascending indices of its words. This is what makes the
// pair search cheap: the words B that overlap a given A by L are among those
// starting with A's last L letters, read backwards or forwards.
class PrefixGroups {
 public:
  explicit PrefixGroups(const std::vector<std::u16string>& words) : words_(words) {}

  void Build(size_t length) {
    length_ = length;
    size_t count = 0;
    for (const auto& w : words_)
      if (w.size() >= length) ++count;
    size_t cap = 16;
    while (cap < count * 2) cap *= 2;
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    groupOf_.clear();
    sizes_.clear();
    for (uint32_t i = 0; i < words_.size(); ++i) {
      const std::u16string& w = words_[i];
      if (w.size() < length) continue;
      const uint64_t h = Hash(w.data(), 1);
      Slot& s = slots_[Locate(h, w.data(), 1)];
      if (s.group == kNone) {
        s = Slot{uint32_t(h >> 32), i, uint32_t(sizes_.size())};
        sizes_.push_back(0);
      }
      ++sizes_[s.group];
      groupOf_.push_back(s.group);
    }
    start_.assign(sizes_.size() + 1, 0);
    for (size_t g = 0; g < sizes_.size(); ++g) start_[g + 1] = start_[g] + sizes_[g];
    members_.resize(groupOf_.size());
    fill_.assign(start_.begin(), start_.end() - 1);
    size_t e = 0;
    for (uint32_t i = 0; i < words_.size(); ++i)
      if (words_[i].size() >= length) members_[fill_[groupOf_[e++]]++] = i;
  }

  // The words starting with the letters key[0], key[step], key[2 * step], ...
  // (step -1 reads a word's ending backwards), in ascending index order.
  std::pair<const uint32_t*, const uint32_t*> Find(const char16_t* key, std::ptrdiff_t step) const {
    const Slot& s = slots_[Locate(Hash(key, step), key, step)];
    if (s.group == kNone) return {nullptr, nullptr};
    return {members_.data() + start_[s.group], members_.data() + start_[s.group + 1]};
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Slot {
    uint32_t tag = 0;
    uint32_t rep = 0;  // a word of the group
    uint32_t group = kNone;
  };
  uint64_t Hash(const char16_t* key, std::ptrdiff_t step) const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t k = 0; k < length_; ++k) h = (h ^ key[std::ptrdiff_t(k) * step]) * 0x100000001b3ull;
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    return h;
  }
  // The slot of this key, or the empty one where it would go (the table is
  // at most half full, so there always is one).
  size_t Locate(uint64_t h, const char16_t* key, std::ptrdiff_t step) const {
    const uint32_t tag = uint32_t(h >> 32);
    for (size_t at = size_t(h) & mask_;; at = (at + 1) & mask_) {
      const Slot& s = slots_[at];
      if (s.group == kNone) return at;
      if (s.tag != tag) continue;
      const char16_t* rep = words_[s.rep].data();
      size_t k = 0;
      while (k < length_ && rep[k] == key[std::ptrdiff_t(k) * step]) ++k;
      if (k == length_) return at;
    }
  }

  const std::vector<std::u16string>& words_;
  size_t length_ = 0;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<uint32_t> groupOf_, sizes_, start_, fill_, members_;
};

struct IndexPair {
  uint32_t a, b;
  int overlap;
};

// The pairs are taken in the order of a list of every ordered overlapping pair
// (i, j), i the outer loop, sorted by overlap, longest first, ties kept in
// that order. Building that list is quadratic in the pool (a full bank's
// dictionary would need billions of pairs), so the walk is done level by
// level instead: at overlap L, each untaken word A in pool order takes the
// earliest untaken B that overlaps it by exactly L. Every B that overlaps A
// by L or more starts with A's last L letters read backwards, or forwards
// (then being longer than L); and none of them overlaps by more unless it was
// taken already, or A would have been paired at that higher level.
std::optional<std::vector<IndexPair>> FindOverlappingPairs(const std::vector<std::u16string>& pool,
                                                           int targetCount, int minOverlap) {
  size_t longest = 0;
  for (const auto& w : pool) longest = std::max(longest, w.size());
  PrefixGroups groups(pool);
  std::vector<char> used(pool.size(), 0);
  std::vector<IndexPair> pairs;
  int taken = 0;
  bool anyPair = false;
  constexpr uint32_t kNone = UINT32_MAX;
  for (size_t L = longest; L >= size_t(std::max(minOverlap, 1)); --L) {
    groups.Build(L);
    for (uint32_t i = 0; i < pool.size(); ++i) {
      if (used[i]) continue;
      const std::u16string& a = pool[i];
      if (a.size() < L) continue;
      uint32_t best = kNone;
      auto [rb, re] = groups.Find(a.data() + a.size() - 1, -1);
      for (const uint32_t* m = rb; m != re; ++m)
        if (*m != i && !used[*m]) {
          best = *m;
          break;
        }
      if (a.size() > L) {
        auto [fb, fe] = groups.Find(a.data() + a.size() - L, 1);
        for (const uint32_t* m = fb; m != fe && *m < best; ++m)
          if (*m != i && !used[*m] && pool[*m].size() > L) {
            best = *m;
            break;
          }
      }
      if (best == kNone) continue;
      anyPair = true;
      if (taken >= targetCount) return pairs;  // only asked whether any pair exists
      pairs.push_back(IndexPair{i, best, int(L)});
      used[i] = used[best] = 1;
      taken += 2;
      if (taken >= targetCount) return pairs;
    }
  }
  if (!anyPair) return std::nullopt;
  return pairs;
}

}  // namespace

std::optional<std::vector<WordPair>> LetterPicker::PickOverlappingPairs(
    const std::vector<std::u16string>& pool, int targetCount) {
  const auto found = FindOverlappingPairs(pool, targetCount, MIN_OVERLAP_LENGTH);
  if (!found) return std::nullopt;
  std::vector<WordPair> pairs;
  for (const IndexPair& p : *found) pairs.push_back(WordPair{pool[p.a], pool[p.b], p.overlap});
  return pairs;
}

bool LetterPicker::TryCreateShuffledTopPool(const std::vector<std::u16string>& pool) {
  // Should a caller pass a word twice, it still lands in the result once.
  std::vector<std::u16string> distinct;
  distinct.reserve(pool.size());
  detail::WordIndexSet seen(pool.size());
  for (const auto& w : pool) seen.Append(distinct, w);
  return BuildOpeningPool(distinct);
}

bool LetterPicker::BuildOpeningPool(std::vector<std::u16string>& words) {
  const int64_t size = int64_t(words.size());
  if (size < int64_t(startLettersCount) || size < int64_t(OVERLAP_TARGET_COUNT)) return false;
  int startMin = 0, startMax = 0;
  GetStartWordLengthRange(startMin, startMax);
  // The overlapping words are only worth anything if the start wave deals
  // them, and it deals words of the start range: the longest overlap overall
  // is usually a pair of long words that never come up at the start.
  // The word list runs most familiar first, so the first words the start
  // range allows are the everyday ones: the opening is made of them alone
  // while there are enough, and the rest only fill up what they leave short.
  std::vector<uint32_t> dealable;
  std::vector<std::u16string> dealableWords;
  const size_t familiar = openingFamiliarWords > 0 ? size_t(openingFamiliarWords) : words.size();
  for (uint32_t i = 0; i < words.size() && dealable.size() < familiar; ++i)
    if (int(words[i].size()) >= startMin && int(words[i].size()) <= startMax) {
      dealable.push_back(i);
      dealableWords.push_back(words[i]);
    }
  const auto pairs = FindOverlappingPairs(dealableWords, OVERLAP_TARGET_COUNT, MIN_OVERLAP_LENGTH);
  if (!pairs) return false;

  // Everything below works on indices into words; the words are copied once, at the end.
  std::vector<uint32_t> opening;
  for (const IndexPair& p : *pairs) {
    opening.push_back(dealable[p.a]);
    if (int64_t(opening.size()) < int64_t(OVERLAP_TARGET_COUNT)) opening.push_back(dealable[p.b]);
  }
  if (int64_t(opening.size()) < int64_t(OVERLAP_TARGET_COUNT)) return false;
  std::vector<char> mark(words.size(), 0);
  for (uint32_t i : opening) mark[i] = 1;
  std::vector<uint32_t> candidates;
  candidates.reserve(words.size());
  for (uint32_t i : dealable)
    if (!mark[i]) candidates.push_back(i);
  // Past the familiar words the candidates go on in pool order, only
  // reached when the familiar ones run short.
  std::vector<char> listed(mark);
  for (uint32_t i : candidates) listed[i] = 1;
  std::vector<uint32_t> others;
  for (uint32_t i = 0; i < words.size(); ++i)
    if (!listed[i]) others.push_back(i);

  const auto lengthOfIndex = [&](uint32_t i) { return int(words[i].size()); };
  const int64_t needed = int64_t(startLettersCount) - int64_t(opening.size());
  if (needed > 0) {
    std::vector<int> counts = BuildLengthCounts(
        opening.size(), [&](size_t k) { return lengthOfIndex(opening[k]); }, startMin, startMax);
    for (std::vector<uint32_t>* from : {&candidates, &others}) {
      std::vector<uint32_t>& list = *from;
      while (int64_t(opening.size()) < int64_t(startLettersCount) && !list.empty()) {
        const size_t best = PickSpreadBalanced(
            counts, list.size(), [&](size_t c) { return lengthOfIndex(list[c]); }, startMin, startMax);
        opening.push_back(list[best]);
        list.erase(list.begin() + std::ptrdiff_t(best));
      }
    }
  }
  if (int64_t(opening.size()) < int64_t(startLettersCount)) {
    candidates.insert(candidates.end(), others.begin(), others.end());
    Shuffle(candidates);
    const size_t missing = size_t(int64_t(startLettersCount) - int64_t(opening.size()));
    for (size_t k = 0; k < missing && k < candidates.size(); ++k) opening.push_back(candidates[k]);
  }

  std::vector<uint32_t> front = DealByLength(opening, startMin, startMax, lengthOfIndex);
  // The start wave may deal fewer cards than the opening holds: the pair takes
  // the earliest places of its lengths, which keeps the rotation of lengths.
  for (size_t k = 0; k < size_t(OVERLAP_TARGET_COUNT) && k < opening.size(); ++k) {
    auto at = std::find(front.begin(), front.end(), opening[k]);
    auto first = std::find_if(front.begin(), at, [&](uint32_t i) {
      const bool paired = std::find(opening.begin(), opening.begin() + std::ptrdiff_t(k), i) !=
                          opening.begin() + std::ptrdiff_t(k);
      return !paired && lengthOfIndex(i) == lengthOfIndex(opening[k]);
    });
    if (at != front.end() && first != at) std::iter_swap(first, at);
  }
  std::fill(mark.begin(), mark.end(), 0);
  for (uint32_t i : front) mark[i] = 1;
  std::vector<uint32_t> rest;
  rest.reserve(words.size());
  for (uint32_t i = 0; i < words.size(); ++i)
    if (!mark[i]) rest.push_back(i);
  const std::vector<uint32_t> back = DealByLength(rest, ABS_MIN_LEN, MaxLen(), lengthOfIndex);

  std::vector<std::u16string> result;
  result.reserve(words.size());
  for (uint32_t i : front) result.push_back(std::move(words[i]));
  for (uint32_t i : back) result.push_back(std::move(words[i]));
  availableWords = std::move(result);
  return true;
}

void LetterPicker::AddSpreadBalancedWords(std::vector<std::u16string>& topPool,
                                          std::vector<std::u16string>& candidates, int needed) const {
  if (candidates.empty() || needed <= 0) return;
  int minLen = 0, maxLen = 0;
  GetStartWordLengthRange(minLen, maxLen);
  std::vector<int> counts = BuildLengthCounts(
      topPool.size(), [&](size_t k) { return int(topPool[k].size()); }, minLen, maxLen);
  for (int round = 0; round < needed && !candidates.empty(); ++round) {
    const size_t best = PickSpreadBalanced(
        counts, candidates.size(), [&](size_t c) { return int(candidates[c].size()); }, minLen, maxLen);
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
  if (words.empty()) return {};
  const int top = MaxLen();
  minLen = std::clamp(minLen, ABS_MIN_LEN, top);
  maxLen = std::clamp(maxLen, minLen, top);
  return DealByLength(words, minLen, maxLen, [](const std::u16string& w) { return int(w.size()); });
}

void LetterPicker::InterleaveAlternating(std::vector<std::u16string>& newWords,
                                         std::vector<std::u16string>& existingWords,
                                         std::vector<std::u16string>& out) {
  out.clear();
  out.reserve(newWords.size() + existingWords.size());
  size_t n = 0, e = 0;
  while (n < newWords.size() || e < existingWords.size()) {
    if (n < newWords.size()) out.push_back(std::move(newWords[n++]));
    if (e < existingWords.size()) out.push_back(std::move(existingWords[e++]));
  }
}

std::vector<std::u16string> LetterPicker::InterleaveAlternating(
    const std::vector<std::u16string>& newWords, const std::vector<std::u16string>& existingWords) {
  std::vector<std::u16string> fresh = newWords, existing = existingWords, out;
  InterleaveAlternating(fresh, existing, out);
  return out;
}

}  // namespace qs::game
