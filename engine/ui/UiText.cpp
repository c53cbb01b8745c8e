#include "engine/ui/UiText.h"

#include "engine/render/TextLabel.h"

namespace qs {

Vec2 UiText::PreferredSize() const {
  const Rect r = AlignedTextBox(style);
  return {r.w, r.h};
}

void UiText::EmitUi(UiDrawContext& ctx) const {
  const Color col = DrawColor();
  if (style.text.empty() || style.fontSize <= 0 || col.a <= 0) return;
  const Rect r = ctx.pixelRect;
  TextRun run = TextRunFor(style, fontId_.Of(FontNames(), style.font), Rgba8::From(col));
  const float x = style.hAlign == HAlign::Left     ? r.x
                  : style.hAlign == HAlign::Center ? r.x + r.w / 2
                                                   : r.x + r.w;
  const float y = style.vAlign == VAlign::Bottom   ? r.y
                  : style.vAlign == VAlign::Middle ? r.y + r.h / 2
                                                   : r.y + r.h;
  run.origin = {x, y};
  run.axisX = {style.fontSize * ctx.pixelsPerUnit.x, 0};
  run.axisY = {0, style.fontSize * ctx.pixelsPerUnit.y};
  ctx.list.AddText(run, style.text);
}

}  // namespace qs
