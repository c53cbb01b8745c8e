#pragma once
// A small UTF-8 decoder: text is stored as UTF-8 everywhere; glyph lookup
// wants code points. Malformed bytes decode as U+FFFD and never stop the walk.

#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

// Decodes the code point at s[i] and advances i past it.
char32_t NextCodePoint(std::string_view s, size_t& i);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace qs
