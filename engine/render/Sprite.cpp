#include "engine/render/Sprite.h"

#include "engine/render/NameTable.h"

namespace qs {

void Sprite::Emit(DrawContext& ctx) const {
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  const Vec2 corners[4] = {ctx.Px({-hw, -hh}), ctx.Px({hw, -hh}), ctx.Px({hw, hh}), ctx.Px({-hw, hh})};
  const float u0 = flipX ? 1.f : 0.f, u1 = 1 - u0, v0 = flipY ? 0.f : 1.f, v1 = 1 - v0;
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  ctx.mesher.TexturedQuad(textureId_.Of(TextureNames(), texture), corners, uvs, Rgba8::From(color));
}

}  // namespace qs
