#include "game/ui/PlayfieldLayout.h"

#include <algorithm>
#include <optional>

#include "game/ui/DrawnBounds.h"

namespace qs::game {
namespace {

// Sizes are tried from small to large in steps of 1 %: the first that fits wins.
constexpr float kSizeStep = 1.01f;
constexpr int kMaxSteps = 600;

struct View {
  Vec2 screen;
  Rect safe;
  float size;
  float k() const { return screen.y / (2 * size); }  // pixels per world unit
  // The safe area in world units around a camera at c.
  Rect SafeWorld(Vec2 c) const {
    return {c.x + (safe.x - screen.x / 2) / k(), c.y + (safe.y - screen.y / 2) / k(), safe.w / k(),
            safe.h / k()};
  }
};

bool Inside(const Rect& box, const Rect& safe, float margin) {
  return box.x >= safe.x + margin - 1e-4f && box.y >= safe.y + margin - 1e-4f &&
         box.x + box.w <= safe.x + safe.w - margin + 1e-4f &&
         box.y + box.h <= safe.y + safe.h - margin + 1e-4f;
}

Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

Rect ScreenToWorld(const Rect& px, Vec2 c, const View& v) {
  const float k = v.k();
  return {c.x + (px.x - v.screen.x / 2) / k, c.y + (px.y - v.screen.y / 2) / k, px.w / k, px.h / k};
}

// The stack under the top block, at the bottom of the safe area (where the
// thumb is); spare height goes half above the top block, half between the two,
// or more of it above when a screen button at the top is in the way.
std::optional<PlayfieldLayout> Stacked(const PlayfieldLayoutInput& in, const View& v) {
  const float m = in.margin, k = v.k();
  const float cardsH = in.hasCards ? in.cardsLocal.h + in.gap : 0;
  const float need = in.top.h + cardsH + 2 * m;
  const float height = v.safe.h / k;
  if (height < need) return std::nullopt;
  const float spare = height - need;
  for (float above : {0.5f, 0.75f, 1.0f, 0.25f, 0.0f}) {
    PlayfieldLayout out;
    out.orthographicSize = v.size;
    out.cameraY = in.top.y + in.top.h + m + spare * above - (v.safe.y + v.safe.h - v.screen.y / 2) / k;
    const Vec2 c{in.cameraX, out.cameraY};
    const Rect safe = v.SafeWorld(c);
    if (!Inside(in.top, safe, m)) continue;
    std::vector<Rect> buttons;
    for (const Rect& b : in.screenButtons) buttons.push_back(Grow(ScreenToWorld(b, c, v), in.gap));
    bool clear = true;
    for (const Rect& b : buttons) clear = clear && !Overlaps(b, in.top);
    if (!clear) continue;
    if (!in.hasCards) return out;
    out.cards = {in.cardsX, safe.y + m - in.cardsLocal.y};
    auto cardsBox = [&] {
      return Rect{out.cards.x + in.cardsLocal.x, out.cards.y + in.cardsLocal.y, in.cardsLocal.w,
                  in.cardsLocal.h};
    };
    // A screen button in the way pushes the stack to the right of it.
    for (const Rect& b : buttons)
      if (Overlaps(b, cardsBox())) out.cards.x = b.x + b.w - in.cardsLocal.x;
    const Rect cards = cardsBox();
    if (!Inside(cards, safe, m)) continue;
    for (const Rect& b : buttons) clear = clear && !Overlaps(b, cards);
    if (clear) return out;
  }
  return std::nullopt;
}

// The stack right of the top block, both centred on the safe area's height.
std::optional<PlayfieldLayout> SideBySide(const PlayfieldLayoutInput& in, const View& v) {
  if (!in.hasCards) return std::nullopt;
  const float m = in.margin, k = v.k();
  PlayfieldLayout out;
  out.sideBySide = true;
  out.orthographicSize = v.size;
  out.cards = {in.top.x + in.top.w + 2 * in.gap - in.cardsLocal.x,
               in.top.y + in.top.h / 2 - (in.cardsLocal.y + in.cardsLocal.h / 2)};
  const Rect cards{out.cards.x + in.cardsLocal.x, out.cards.y + in.cardsLocal.y, in.cardsLocal.w,
                   in.cardsLocal.h};
  const Rect all = Union(in.top, cards);
  out.cameraY = all.y + all.h / 2 - (v.safe.y + v.safe.h / 2 - v.screen.y / 2) / k;
  const Vec2 c{in.cameraX, out.cameraY};
  const Rect safe = v.SafeWorld(c);
  if (!Inside(all, safe, m)) return std::nullopt;
  for (const Rect& px : in.screenButtons) {
    const Rect b = Grow(ScreenToWorld(px, c, v), in.gap);
    if (Overlaps(b, in.top) || Overlaps(b, cards)) return std::nullopt;
  }
  return out;
}

}  // namespace

PlayfieldLayout SolvePlayfieldLayout(const PlayfieldLayoutInput& in) {
  const float start = std::max(0.5f, in.top.h * 0.25f);
  std::optional<PlayfieldLayout> stacked, side;
  float size = start;
  for (int i = 0; i < kMaxSteps && !(stacked && side); ++i, size *= kSizeStep) {
    const View v{in.screen, in.safeArea, size};
    if (!stacked) stacked = Stacked(in, v);
    if (!side && in.hasCards) side = SideBySide(in, v);
    if (!in.hasCards && stacked) break;
  }
  // Side by side only when it shows the game clearly larger: the stack under
  // the board is the layout players know from phones.
  if (side && (!stacked || side->orthographicSize < stacked->orthographicSize * 0.92f)) return *side;
  if (stacked) return *stacked;
  PlayfieldLayout fallback;  // a window too small for anything: show the top block whole
  fallback.orthographicSize = size;
  fallback.cameraY = in.top.y + in.top.h / 2;
  fallback.cards = {in.cardsX, in.top.y - in.gap - (in.cardsLocal.y + in.cardsLocal.h)};
  return fallback;
}

float FitOrthographicSize(Vec2 screen, const Rect& safeArea, Vec2 centre, const std::vector<Rect>& boxes,
                          const std::vector<Rect>& screenButtons, float margin, float gap) {
  float size = 0.5f;
  for (int i = 0; i < kMaxSteps; ++i, size *= kSizeStep) {
    const View v{screen, safeArea, size};
    const Rect safe = v.SafeWorld(centre);
    bool ok = true;
    for (const Rect& b : boxes) ok = ok && Inside(b, safe, margin);
    for (const Rect& px : screenButtons) {
      const Rect button = Grow(ScreenToWorld(px, centre, v), gap);
      for (const Rect& b : boxes) ok = ok && !Overlaps(button, b);
    }
    if (ok) return size;
  }
  return size;
}

Rect WorldToScreenRect(const Rect& world, Vec2 centre, float orthographicSize, Vec2 screen) {
  const float k = screen.y / (2 * orthographicSize);
  return {(world.x - centre.x) * k + screen.x / 2, (world.y - centre.y) * k + screen.y / 2, world.w * k,
          world.h * k};
}

}  // namespace qs::game
