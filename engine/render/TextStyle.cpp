#include "engine/render/TextStyle.h"

#include "engine/core/FieldReader.h"

namespace qs {

void ReadTextStyle(FieldReader& f, TextStyle& s) {
  f("text", s.text)("font", s.font)("bold", s.bold)("lineSpacing", s.lineSpacing);
  f.Min("fontSize", s.fontSize, 0.0f);
  f.Enum("alignment", s.hAlign,
         {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
  f.Enum("verticalAlignment", s.vAlign,
         {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
}

}  // namespace qs
