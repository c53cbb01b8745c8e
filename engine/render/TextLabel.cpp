#include "engine/render/TextLabel.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace qs {

Rect AlignedTextBox(const TextStyle& s) {
  const TextMetrics m =
      CurrentTextMeasurer().Measure({s.font, s.bold, kMeasureReferencePx, s.lineSpacing}, s.text);
  const float k = s.fontSize / kMeasureReferencePx;
  const float w = m.width * k, h = m.height * k;
  const float x = s.hAlign == HAlign::Left ? 0 : s.hAlign == HAlign::Center ? -w / 2 : -w;
  const float y = s.vAlign == VAlign::Top ? -h : s.vAlign == VAlign::Middle ? -h / 2 : 0;
  return {x, y, w, h};
}

Vec2 TextLabel::PreferredSize() const {
  const Rect r = AlignedTextBox(style);
  return {r.w, r.h};
}

Rect TextLabel::LocalBounds() const { return AlignedTextBox(style); }

Rect TextLabel::Bounds() const {
  const Rect r = LocalBounds();
  const Mat4 m = gameObject().LocalToWorld();
  const Vec3 c[4] = {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x + r.w, r.y, 0}),
                     m.TransformPoint({r.x + r.w, r.y + r.h, 0}), m.TransformPoint({r.x, r.y + r.h, 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void TextLabel::Emit(DrawContext& ctx) const {
  if (style.text.empty() || style.fontSize <= 0 || color.a <= 0) return;
  TextRun run = TextRunFor(style, fontId_.Of(FontNames(), style.font), Rgba8::From(color));
  run.origin = ctx.Px({0, 0});
  run.axisX = ctx.PxVector({style.fontSize, 0});
  run.axisY = ctx.PxVector({0, style.fontSize});
  ctx.list.AddText(run, style.text);
}

}  // namespace qs
