#pragma once
// How big a text is, for layout code that must work headless. The SDL
// backend installs a measurer that asks the real fonts (the same metrics it
// draws with); without one, a plain estimator gives sizes close enough for
// tests and tools. Sizes come in pixels at a given em size in pixels.

#include <string_view>

#include "engine/core/Math.h"

namespace qs {

struct TextMetrics {
  float width = 0;        // the widest line
  float height = 0;       // top of the first line to bottom of the last
  float ascent = 0;       // baseline of the first line below the top
  float lineAdvance = 0;  // baseline to baseline
  int lines = 0;
};

struct FontRequest {
  std::string_view font;  // family or file name, as in TextStyle::font
  bool bold = false;
  float pixelSize = 64;  // em size in pixels
  float lineSpacing = 1;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // One line per '\n'; an empty text has one empty line of full height.
  virtual TextMetrics Measure(const FontRequest& font, std::string_view text) = 0;
};

// A measurer without fonts: average advances per kind of character.
class EstimatingTextMeasurer : public TextMeasurer {
 public:
  TextMetrics Measure(const FontRequest& font, std::string_view text) override;
};

// The installed measurer, or the estimator when none is installed.
TextMeasurer& CurrentTextMeasurer();
// Installs a measurer (nullptr returns to the estimator). The caller keeps
// ownership and must uninstall it before destroying it (see the scoped form).
void SetTextMeasurer(TextMeasurer* measurer);

// Installs a measurer for its lifetime and puts the previous one back.
class ScopedTextMeasurer {
 public:
  explicit ScopedTextMeasurer(TextMeasurer* m);
  ~ScopedTextMeasurer();
  ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
  ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

 private:
  TextMeasurer* previous_;
};

// Text sizes are measured at this em size and scaled linearly, so a label's
// bounds do not depend on the window size.
inline constexpr float kMeasureReferencePx = 64;

}  // namespace qs
