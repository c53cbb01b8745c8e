#pragma once
// Text helpers shared by the online services: ids and keys typed into scenes
// often carry stray spaces, and a blank one means "not set".

#include <string>
#include <string_view>

namespace qs::game {

inline bool IsSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline std::string TrimText(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpaceChar(s[b])) ++b;
  while (e > b && IsSpaceChar(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

inline bool IsBlank(std::string_view s) { return TrimText(s).empty(); }

// ASCII letters only: platform status names ("Success") are plain English words.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace qs::game
