#pragma once
// An image from the assets folder drawn as a quad of `size` world units
// centred on its object, tinted by its colour. Without a texture it draws a
// plain quad of its colour. A missing or unreadable image is reported once
// by the backend and draws nothing.

#include <string>

#include "engine/render/Drawable.h"
#include "engine/render/InternedName.h"

namespace qs {

class Sprite : public Drawable {
 public:
  const char* TypeName() const override { return "Sprite"; }

  std::string texture;  // path under the assets folder, e.g. "images/star.png"
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  void Emit(DrawContext& ctx) const override;

 private:
  InternedName textureId_;
};

}  // namespace qs
