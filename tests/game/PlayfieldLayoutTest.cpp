// The layout arithmetic on its own: which arrangement a window shape gets,
// that the result lies inside the safe area, and that a screen button pushes
// the card stack aside instead of covering it.
#include <gtest/gtest.h>

#include "game/ui/DrawnBounds.h"
#include "game/ui/PlayfieldLayout.h"

namespace qs::game {
namespace {

// The shipped endless board: board, bar and heads-up row above, a stack of
// six cards with its arrows.
PlayfieldLayoutInput Endless(Vec2 screen, Rect safe = {}) {
  PlayfieldLayoutInput in;
  in.screen = screen;
  in.safeArea = safe.w > 0 ? safe : Rect{0, 0, screen.x, screen.y};
  in.top = {-3.5f, -1.9f, 7.0f, 8.2f};
  in.cardsLocal = {-2.95f, -0.45f, 5.9f, 4.9f};
  in.cardsX = 0.3f;
  return in;
}

Rect Cards(const PlayfieldLayoutInput& in, const PlayfieldLayout& l) {
  return {l.cards.x + in.cardsLocal.x, l.cards.y + in.cardsLocal.y, in.cardsLocal.w, in.cardsLocal.h};
}

bool InsideSafe(const PlayfieldLayoutInput& in, const PlayfieldLayout& l, const Rect& world) {
  const Rect px = WorldToScreenRect(world, {in.cameraX, l.cameraY}, l.orthographicSize, in.screen);
  const Rect& s = in.safeArea;
  return px.x >= s.x - 0.01f && px.y >= s.y - 0.01f && px.x + px.w <= s.x + s.w + 0.01f &&
         px.y + px.h <= s.y + s.h + 0.01f;
}

TEST(PlayfieldLayout, EachWindowShapeGetsItsArrangementWithEverythingInside) {
  struct Case {
    Vec2 screen;
    Rect safe;
    bool side;
  };
  for (const Case& c : std::vector<Case>{{{540, 960}, {}, false},
                                         {{412, 915}, {}, false},
                                         {{768, 1024}, {}, false},
                                         {{1080, 2400}, {0, 120, 1080, 2160}, false},
                                         {{915, 412}, {}, true},
                                         {{2400, 1080}, {90, 0, 2220, 1080}, true}}) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    const PlayfieldLayoutInput in = Endless(c.screen, c.safe);
    const PlayfieldLayout l = SolvePlayfieldLayout(in);
    EXPECT_EQ(l.sideBySide, c.side);
    EXPECT_TRUE(InsideSafe(in, l, in.top));
    EXPECT_TRUE(InsideSafe(in, l, Cards(in, l)));
    EXPECT_FALSE(Overlaps(in.top, Cards(in, l)));
  }
}

TEST(PlayfieldLayout, ATallerWindowShowsTheGameNoSmaller) {
  // Width decides on tall phones: the same width shows the same size.
  const PlayfieldLayout a = SolvePlayfieldLayout(Endless({412, 915}));
  const PlayfieldLayout b = SolvePlayfieldLayout(Endless({412, 1100}));
  EXPECT_NEAR(a.orthographicSize / 915, b.orthographicSize / 1100, 0.02f * a.orthographicSize / 915);
}

TEST(PlayfieldLayout, AButtonInTheCornerPushesTheStackAside) {
  PlayfieldLayoutInput in = Endless({412, 915});
  const PlayfieldLayout free = SolvePlayfieldLayout(in);
  in.screenButtons = {{17, 17, 140, 64}};  // a wide toggle at the bottom left
  const PlayfieldLayout l = SolvePlayfieldLayout(in);
  const Rect button = in.screenButtons[0];
  const Rect cards = WorldToScreenRect(Cards(in, l), {0, l.cameraY}, l.orthographicSize, in.screen);
  EXPECT_FALSE(Overlaps(button, cards));
  EXPECT_TRUE(InsideSafe(in, l, Cards(in, l)));
  EXPECT_GE(l.orthographicSize, free.orthographicSize) << "room for the button costs size, never cropping";
}

TEST(PlayfieldLayout, TheMenuSizeClearsTheToggle) {
  const Vec2 screen{412, 915};
  const Rect safe{0, 0, 412, 915};
  const std::vector<Rect> menu{{-3.35f, -4.4f, 6.7f, 1.0f}, {-3.35f, 3.4f, 6.7f, 1.0f}};
  const float bare = FitOrthographicSize(screen, safe, {0, 0}, menu, {}, 0.25f, 0.2f);
  const float withToggle = FitOrthographicSize(screen, safe, {0, 0}, menu, {{17, 17, 64, 64}}, 0.25f, 0.2f);
  EXPECT_GT(bare, 0);
  EXPECT_GE(withToggle, bare);
  for (const Rect& b : menu)
    EXPECT_FALSE(Overlaps(WorldToScreenRect(b, {0, 0}, withToggle, screen), {17, 17, 64, 64}));
}

}  // namespace
}  // namespace qs::game
