#pragma once
// What a piece of text looks like: shared by world labels (TextLabel) and
// screen-interface text (UiText), so both read the same fields from scene
// files and measure the same way.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace qs {

class FieldReader;

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// The font every label falls back to, shipped in assets/fonts.
inline constexpr const char* kDefaultFont = "Quicksand";

struct TextStyle {
  std::string text;
  // A family in assets/fonts ("Quicksand" -> Quicksand-Regular.ttf or
  // Quicksand-Bold.ttf), or a file name there ("Lato-Black.ttf").
  std::string font = kDefaultFont;
  float fontSize = 1;  // em size: world units for labels, canvas units for screen text
  bool bold = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  float lineSpacing = 1;  // multiplies the font's line advance between lines
};

// Reads text, font, fontSize, bold, alignment ("left"/"center"/"right") and
// verticalAlignment ("top"/"middle"/"bottom"), lineSpacing.
void ReadTextStyle(FieldReader& f, TextStyle& s);

}  // namespace qs
