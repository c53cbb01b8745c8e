#pragma once
// Shortest round-trip text of a float, and reading a double back, without
// the locale: std::to_chars / std::from_chars where the C++ library has them
// for floating point, printf-style fallbacks where it does not (libc++ 13).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace qs::shim {

// The fallbacks, built everywhere so they can be checked against the real ones.
namespace fallback {
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  for (int digits = 1; digits <= 9; ++digits) {
    const int n = std::snprintf(first, size_t(last - first), "%.*g", digits, double(value));
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    if (std::strtof(first, nullptr) == value) return {first + n, std::errc{}};
  }
  return {last, std::errc::value_too_large};
}
// Reads what strtod reads (without leading blanks, as from_chars).
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  char buffer[64];
  const size_t n = size_t(last - first);
  if (n == 0 || n >= sizeof buffer || first[0] == ' ' || first[0] == '\t')
    return {first, std::errc::invalid_argument};
  for (size_t i = 0; i < n; ++i) buffer[i] = first[i];
  buffer[n] = '\0';
  char* end = nullptr;
  const double d = std::strtod(buffer, &end);
  if (end == buffer) return {first, std::errc::invalid_argument};
  value = d;
  return {first + (end - buffer), std::errc{}};
}
}  // namespace fallback

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// That toolchain's C library has no locales to change what printf writes.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return fallback::ToChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return fallback::FromChars(first, last, value);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#endif

}  // namespace qs::shim
