// Feeds arbitrary bytes to the word-list reader: the first byte picks the
// longest word, the next up to 32 bytes (to a NUL) the letters, the rest is
// the list. Every word it keeps must be 3 to that many letters long, spelled
// from those letters only, and kept once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/words/LetterPicker.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qs::game::LetterPicker;
  if (size < 1) return 0;
  const int maxLen = data[0] % 12;
  ++data;
  --size;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, std::min<size_t>(size, 32)));
  const size_t alphaLen = nul ? size_t(nul - data) : std::min<size_t>(size, 32);
  const std::u16string alphabet =
      LetterPicker::NormalizeLetterSequence(std::string_view(reinterpret_cast<const char*>(data), alphaLen));
  const size_t skip = std::min(size, alphaLen + (nul ? 1 : 0));
  const std::string_view list(reinterpret_cast<const char*>(data + skip), size - skip);
  const auto words = LetterPicker::FilterWordList(list, alphabet, maxLen);
  const std::set<char16_t> letters(alphabet.begin(), alphabet.end());
  std::set<std::u16string> seen;
  for (const std::u16string& w : words) {
    if (int(w.size()) < LetterPicker::ABS_MIN_LEN || int(w.size()) > maxLen) std::abort();
    for (char16_t c : w)
      if (!letters.count(c)) std::abort();
    if (!seen.insert(w).second) std::abort();
  }
  return 0;
}
