#pragma once
// Two pool words where the second can be drawn over the first's letters, and
// by how many letters (see LetterPicker::GetOverlapLength).

#include <string>

namespace qs::game {

struct WordPair {
  std::u16string WordA;
  std::u16string WordB;
  int OverlapLength = 0;
  bool operator==(const WordPair&) const = default;
};

}  // namespace qs::game
