#pragma once
// A canvas element's picture: its rectangle filled with a colour, rounded at
// the corners if asked, or a sprite from the assets folder tinted by the colour.

#include <string>

#include "engine/render/ShapeContours.h"
#include "engine/ui/UiGraphic.h"

namespace qs {

class Image : public UiGraphic {
 public:
  const char* TypeName() const override { return "Image"; }

  std::string sprite;                   // path under the assets folder; empty: plain colour
  CornerRadii cornerRadii{0, 0, 0, 0};  // canvas units, bottom-left, top-left, top-right, bottom-right
  float outline = 0;                    // canvas units; 0 fills

  void EmitUi(UiDrawContext& ctx) const override;
};

}  // namespace qs
