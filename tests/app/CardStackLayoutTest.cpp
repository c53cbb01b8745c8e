// Where the card stack sits in the shipped scene: inside the screen's safe
// area with a margin at every window size, and new cards fly in without
// crossing the best-score plate.
#include <array>
#include <cmath>

#include "EndlessPlay.h"
#include "engine/core/Camera.h"
#include "engine/render/RoundedRect.h"
#include "game/progress/EndlessScoreManager.h"

namespace qs::app::test {
namespace {

using Quad = std::array<Vec2, 4>;

// The world corners of a rounded rectangle as drawn (its object's transform).
Quad Corners(const RoundedRect& r) {
  const GameObject& o = r.gameObject();
  const float w = r.width * 0.5f, h = r.height * 0.5f;
  Quad q;
  const Vec2 local[4] = {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
  for (size_t i = 0; i < 4; ++i) {
    const Vec3 p = o.TransformPoint({local[i].x, local[i].y, 0});
    q[i] = {p.x, p.y};
  }
  return q;
}

// Separating axes of two convex quadrilaterals.
bool Overlap(const Quad& a, const Quad& b) {
  for (const Quad* q : {&a, &b})
    for (size_t i = 0; i < 4; ++i) {
      const Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
      const Vec2 axis{-e.y, e.x};
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (const Vec2& p : a) {
        const float d = p.x * axis.x + p.y * axis.y;
        amin = std::min(amin, d), amax = std::max(amax, d);
      }
      for (const Vec2& p : b) {
        const float d = p.x * axis.x + p.y * axis.y;
        bmin = std::min(bmin, d), bmax = std::max(bmax, d);
      }
      if (amax < bmin || bmax < amin) return false;
    }
  return true;
}

class CardStackLayout : public EndlessPlay {
 protected:
  RoundedRect* Plate() {
    game::EndlessScoreManager* s = game::EndlessScoreManager::Instance();
    return s ? s->highScoreBackgroundRect.get() : nullptr;
  }
  // Steps, failing on the first frame a card's outline crosses the plate.
  void StepWatchingThePlate(float seconds) {
    RoundedRect* plate = Plate();
    ASSERT_TRUE(plate);
    for (int f = 0; f < int(seconds * 60); ++f) {
      Step();
      for (game::WordCard* c : cards().Cards()) {
        for (const auto& r : c->rectangles) {
          RoundedRect* rect = r.get();
          if (!rect) continue;
          ASSERT_FALSE(Overlap(Corners(*rect), Corners(*plate)))
              << game::ToUtf8(c->Word()) << " crosses the plate at frame " << f;
        }
      }
    }
  }
};

TEST_F(CardStackLayout, TheStackKeepsAMarginAboveTheSafeAreaAtEveryWindowSize) {
  struct Case {
    Vec2 size;
    float bottomInset;  // pixels taken by a gesture or system bar
  };
  for (const Case& c : std::vector<Case>{{{540, 960}, 0},
                                         {{720, 1280}, 0},
                                         {{600, 800}, 0},
                                         {{1080, 2340}, 0},
                                         {{1080, 2340}, 63},
                                         {{540, 960}, 48}}) {
    Open();
    game->platform.SetDrawableSize(c.size);
    game->platform.SetSafeArea({0, c.bottomInset, c.size.x, c.size.y - c.bottomInset});
    Wait(2.5f);
    const std::string label = std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)) +
                              " inset " + std::to_string(int(c.bottomInset));
    const auto dealt = cards().Cards();
    ASSERT_FALSE(dealt.empty()) << label;
    const Camera* cam = world().MainCamera();
    const float pxPerUnit = c.size.y / (2 * cam->orthographicSize);
    float lowest = 1e30f;
    for (const auto& r : dealt[0]->rectangles)
      if (RoundedRect* rect = r.get())
        for (const Vec2& p : Corners(*rect))
          lowest = std::min(lowest, cam->WorldToScreenPoint({p.x, p.y, 0}).y);
    const float margin = lowest - c.bottomInset;
    EXPECT_GE(margin, 0.2f * pxPerUnit) << label;
    EXPECT_LE(margin, 0.35f * pxPerUnit) << label << ": no more than the margin";
  }
}

TEST_F(CardStackLayout, NewCardsFlyInWithoutCrossingTheBestScorePlate) {
  // The start wave, then two letters worn out by one word: two cards dealt
  // onto a stack of four, the last into the top slot.
  for (uint32_t seed : {3u, 11u, 29u}) {  // each tilts its cards its own way
    Open(seed);
    StepWatchingThePlate(2.5f);
  }
  game::SaveData d = SettledRun();
  ASSERT_GE(d.activeCardWords->size(), 5u);
  const std::u16string word = d.activeCardWords->at(0);
  d.activeCardWords->resize(5);
  d.gridCells = {{1, 1, word[0], 2}, {2, 1, word[1], 2}};
  d.expandedCells.clear();
  game.reset();
  OpenWithSave(d);
  Wait(0.5f);
  TapCard(0);
  Drag(Row(1, word.size()));
  StepWatchingThePlate(3);
  EXPECT_EQ(cards().Cards().size(), 6u);
}

}  // namespace
}  // namespace qs::app::test
