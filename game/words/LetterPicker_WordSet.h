#pragma once
// A set of words kept as indices into a list the caller owns: an
// open-addressing table with no allocation per word. The letter supply reads
// and reorders lists of up to a hundred thousand words at set-up, where a
// node-based set costs more than all the rest of the work.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs::game::detail {

inline uint64_t HashWord(std::u16string_view w) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the 16-bit units
  for (char16_t c : w) h = (h ^ c) * 0x100000001b3ull;
  // FNV's low bits alone index a table badly: mix them (splitmix64's finaliser).
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

class WordIndexSet {
 public:
  explicit WordIndexSet(size_t expected = 0) { Reset(expected); }

  // Adds words[index] unless an equal word is in the set; true when added.
  bool Insert(const std::vector<std::u16string>& words, uint32_t index) {
    if ((size_ + 1) * 2 > slots_.size()) Grow(words);
    const uint64_t h = HashWord(words[index]);
    Slot& s = slots_[Locate(words, words[index], h)];
    if (s.index != kEmpty) return false;
    s = Slot{index, uint32_t(h >> 32)};
    ++size_;
    return true;
  }
  // Appends word to words unless it is in the set already.
  bool Append(std::vector<std::u16string>& words, const std::u16string& word) {
    if ((size_ + 1) * 2 > slots_.size()) Grow(words);
    const uint64_t h = HashWord(word);
    Slot& s = slots_[Locate(words, word, h)];
    if (s.index != kEmpty) return false;
    s = Slot{uint32_t(words.size()), uint32_t(h >> 32)};
    words.push_back(word);
    ++size_;
    return true;
  }
  bool Contains(const std::vector<std::u16string>& words, std::u16string_view word) const {
    if (size_ == 0) return false;
    return slots_[Locate(words, word, HashWord(word))].index != kEmpty;
  }
  size_t Size() const { return size_; }
  // Empties the set for about `expected` words, in the memory it has when
  // that is enough.
  void Reset(size_t expected) {
    size_t cap = 16;
    while (cap < expected * 2) cap *= 2;
    slots_.assign(cap, Slot{});
    size_ = 0;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint32_t index = kEmpty;
    uint32_t tag = 0;
  };
  // The slot holding an equal word, or the empty one where it would go (the
  // table is kept at most half full, so there always is one).
  size_t Locate(const std::vector<std::u16string>& words, std::u16string_view word, uint64_t h) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = size_t(h) & mask;; at = (at + 1) & mask) {
      const Slot& s = slots_[at];
      if (s.index == kEmpty || (s.tag == uint32_t(h >> 32) && words[s.index] == word)) return at;
    }
  }
  void Grow(const std::vector<std::u16string>& words) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& o : old) {
      if (o.index == kEmpty) continue;
      size_t at = size_t(HashWord(words[o.index])) & mask;
      while (slots_[at].index != kEmpty) at = (at + 1) & mask;
      slots_[at] = o;
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace qs::game::detail
