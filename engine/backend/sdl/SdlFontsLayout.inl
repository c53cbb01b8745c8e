// Inline part of SdlFonts.h: the line walk shared by drawing and measuring.
#pragma once

#include "engine/render/Utf8.h"

namespace qs {

template <class F>
float SizedFont::LayoutLine(std::string_view line, F&& fn) {
  float pen = 0;
  char32_t prev = 0;
  for (size_t i = 0; i < line.size();) {
    const char32_t c = NextCodePoint(line, i);
    if (prev) pen += float(Kerning(prev, c));
    fn(c, pen);
    pen += float(Advance(c));
    prev = c;
  }
  return pen;
}

}  // namespace qs
