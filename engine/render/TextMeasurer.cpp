#include "engine/render/TextMeasurer.h"

#include <algorithm>

#include "engine/render/Utf8.h"

namespace qs {
namespace {

TextMeasurer* g_measurer = nullptr;

// Advance in ems by kind of character, close to a typical sans-serif.
float EstimateAdvance(char32_t c) {
  if (c == ' ') return 0.27f;
  if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '.' || c == ',' || c == '\'' || c == '!' ||
      c == ':' || c == ';' || c == '|')
    return 0.26f;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 0.85f;
  if (c >= 'A' && c <= 'Z') return 0.66f;
  if (c >= '0' && c <= '9') return 0.56f;
  return 0.54f;
}

}  // namespace

TextMetrics EstimatingTextMeasurer::Measure(const FontRequest& f, std::string_view text) {
  const float px = f.pixelSize;
  const float boldFactor = f.bold ? 1.06f : 1.0f;
  TextMetrics m;
  m.ascent = 0.95f * px;
  const float lineHeight = 1.25f * px;
  m.lineAdvance = lineHeight * f.lineSpacing;
  m.lines = 1;
  float line = 0;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == '\n') {
      m.width = std::max(m.width, line);
      line = 0;
      ++m.lines;
      continue;
    }
    line += EstimateAdvance(c) * px * boldFactor;
  }
  m.width = std::max(m.width, line);
  m.height = lineHeight + m.lineAdvance * float(m.lines - 1);
  return m;
}

TextMeasurer& CurrentTextMeasurer() {
  static EstimatingTextMeasurer estimator;
  return g_measurer ? *g_measurer : estimator;
}

void SetTextMeasurer(TextMeasurer* m) { g_measurer = m; }

ScopedTextMeasurer::ScopedTextMeasurer(TextMeasurer* m) : previous_(g_measurer) { g_measurer = m; }
ScopedTextMeasurer::~ScopedTextMeasurer() { g_measurer = previous_; }

}  // namespace qs
