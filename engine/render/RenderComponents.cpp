#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/ShapeReading.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Triangle.h"
#include "engine/ui/UiComponents.h"

namespace qs {

void RegisterRenderComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<RoundedRect>("RoundedRect", [](RoundedRect& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    f.Min("width", c.width, 0.0f).Min("height", c.height, 0.0f).Min("thickness", c.thickness, 0.0f);
    ReadCornerRadii(f, c.cornerRadii);
  });
  r.Register<Disc>("Disc", [](Disc& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    f.Min("radius", c.radius, 0.0f).Min("thickness", c.thickness, 0.0f);
  });
  r.Register<Line>("Line", [](Line& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    f("start", c.start)("end", c.end)("roundCaps", c.roundCaps).Min("thickness", c.thickness, 0.0f);
  });
  r.Register<Triangle>("Triangle", [](Triangle& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    f("a", c.a)("b", c.b)("c", c.c);
  });
  r.Register<Sprite>("Sprite", [](Sprite& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    f("texture", c.texture)("size", c.size)("flipX", c.flipX)("flipY", c.flipY);
  });
  r.Register<TextLabel>("TextLabel", [](TextLabel& c, FieldReader& f) {
    Drawable::ReadCommonFields(c, f);
    ReadTextStyle(f, c.style);
  });
  RegisterUiComponents();
}

}  // namespace qs
