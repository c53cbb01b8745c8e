// The anti-aliased fringe and the shape outlines it is built on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/ShapeContours.h"
#include "engine/render/ShapeMesher.h"

namespace qs {
namespace {

float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }

struct MesherTest : ::testing::Test {
  RenderList list;
  ShapeMesher::Scratch scratch;
  ShapeMesher mesher{list, scratch};
  void SetUp() override { list.Clear({100, 100}); }
  const RenderVertex& V(size_t i) const { return list.vertices[i]; }
};

TEST_F(MesherTest, SquareFringeStraddlesTheEdgeWhateverTheWinding) {
  const std::vector<Vec2> ccw = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
  const std::vector<Vec2> cw = {{40, 40}, {40, 60}, {60, 60}, {60, 40}};
  for (const auto* pts : {&ccw, &cw}) {
    list.Clear({100, 100});
    mesher.FillConvex(*pts, {10, 20, 30, 200});
    ASSERT_EQ(list.vertices.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
      // Solid ring half a pixel inside, faded ring half a pixel outside (a mitre at the corner).
      const Vec2 p = (*pts)[i], in = V(i).pos, out = V(4 + i).pos;
      EXPECT_NEAR(std::fabs(in.x - 50), 9.5f, 1e-4f);
      EXPECT_NEAR(std::fabs(in.y - 50), 9.5f, 1e-4f);
      EXPECT_NEAR(std::fabs(out.x - 50), 10.5f, 1e-4f);
      EXPECT_NEAR(std::fabs(out.y - 50), 10.5f, 1e-4f);
      EXPECT_LT(Dist(in, p), 1.0f);
      EXPECT_EQ(V(i).color.a, 200);
      EXPECT_EQ(V(4 + i).color.a, 0);
      EXPECT_EQ(V(4 + i).color.r, 10);  // the fade keeps the colour, so blending never darkens the edge
    }
    // Fan (2) + fringe (8) triangles.
    EXPECT_EQ(list.TriangleCount(), 10u);
  }
}

TEST_F(MesherTest, RepeatedCornerPointsTakeTheCornersNormal) {
  // A rounded rectangle with two sharp corners repeats their points.
  const std::vector<Vec2> pts = {{40, 40}, {40, 40}, {40, 40}, {60, 40}, {60, 60}, {40, 60}};
  std::vector<Vec2> normals;
  ComputeOutwardNormals(pts, normals);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(std::isnan(normals[i].x));
    EXPECT_NEAR(normals[i].x, -1, 1e-4f);
    EXPECT_NEAR(normals[i].y, -1, 1e-4f);
  }
}

TEST_F(MesherTest, SharpTipsDoNotGrowLongSpikes) {
  const std::vector<Vec2> sliver = {{10, 50}, {90, 48}, {90, 52}};
  mesher.FillConvex(sliver, {255, 255, 255, 255});
  for (size_t i = 0; i < 3; ++i) EXPECT_LE(Dist(V(3 + i).pos, sliver[i]), 1.0f + 1e-4f);
}

TEST_F(MesherTest, HairlineBandsFadeInsteadOfVanishing) {
  std::vector<Vec2> outer, inner;
  AppendCircle(outer, {50, 50}, 20, 32);
  AppendCircle(inner, {50, 50}, 19.75f, 32);
  mesher.FillBand(outer, inner, {255, 255, 255, 200});
  ASSERT_EQ(list.vertices.size(), 4u * 32);
  // Solid rings carry a quarter of the alpha; the drawn band is a pixel wide.
  EXPECT_NEAR(V(32).color.a, 50, 1);
  EXPECT_NEAR(Dist(V(0).pos, V(3 * 32).pos), 1.0f, 0.05f);
}

TEST_F(MesherTest, ThickBandsKeepTheirWidth) {
  std::vector<Vec2> outer, inner;
  AppendCircle(outer, {50, 50}, 20, 48);
  AppendCircle(inner, {50, 50}, 14, 48);
  mesher.FillBand(outer, inner, {255, 255, 255, 255});
  for (size_t i = 0; i < 48; ++i) {
    EXPECT_NEAR(Dist(V(i).pos, {50, 50}), 20.5f, 0.02f);           // outer fade
    EXPECT_NEAR(Dist(V(48 + i).pos, {50, 50}), 19.5f, 0.02f);      // outer solid
    EXPECT_NEAR(Dist(V(2 * 48 + i).pos, {50, 50}), 14.5f, 0.02f);  // inner solid
    EXPECT_NEAR(Dist(V(3 * 48 + i).pos, {50, 50}), 13.5f, 0.02f);  // inner fade
  }
}

TEST_F(MesherTest, ShapesOffScreenOrInvisibleAddNothing) {
  const std::vector<Vec2> away = {{200, 200}, {220, 200}, {220, 220}};
  const std::vector<Vec2> here = {{10, 10}, {20, 10}, {20, 20}};
  mesher.FillConvex(away, {255, 0, 0, 255});
  mesher.FillConvex(here, {255, 0, 0, 0});
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_TRUE(list.commands.empty());
}

TEST(ShapeContours, ArcsStayWithinAFifthOfAPixel) {
  for (float r : {0.5f, 2.f, 8.f, 30.f, 120.f, 400.f}) {
    const int n = ArcSegments(r, kPi / 2);
    const float sagitta = r * (1 - std::cos(kPi / 2 / float(n) / 2));
    EXPECT_LE(sagitta, 0.2f + 1e-4f) << "radius " << r;
    EXPECT_GE(n, 1);
  }
  EXPECT_EQ(ArcSegments(0, kPi / 2), 1);
}

TEST(ShapeContours, RadiiThatDoNotFitAreShrunk) {
  struct Case {
    CornerRadii in;
    float w, h;
    CornerRadii out;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 4, 4, {1, 1, 1, 1}},         // fits
      {{5, 5, 5, 5}, 4, 2, {1, 1, 1, 1}},         // none above half the shorter side
      {{-1, 0.5f, 0, 0}, 4, 4, {0, 0.5f, 0, 0}},  // negative means square
      {{1.5f, 1.5f, 0, 0}, 4, 2, {1, 1, 0, 0}},   // the left side still holds both
      {{0, 0, 0.25f, 9}, 0, 4, {0, 0, 0, 0}},     // a shape of no width has no corners
  };
  for (const Case& c : cases) {
    const CornerRadii r = FitRadii(c.in, c.w, c.h);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.out[i], 1e-5f) << "corner " << i;
  }
}

TEST(ShapeContours, InsetOutlinePairsPointForPointAtTheThickness) {
  const CornerRadii radii{0, 1.0f, 0.2f, 2.0f};
  const std::array<int, 4> segs{1, 6, 3, 8};
  std::vector<Vec2> outer, inner;
  AppendRoundedRect(outer, {0, 0}, 6, 5, radii, segs);
  AppendRoundedRectInset(inner, {0, 0}, 6, 5, radii, segs, 0.5f);
  ASSERT_EQ(outer.size(), inner.size());
  EXPECT_EQ(outer.size(), size_t(2 + 7 + 4 + 9));
  for (size_t i = 0; i < outer.size(); ++i) {
    // Every inner point lies inside the inset box.
    EXPECT_LE(std::fabs(inner[i].x), 2.5f + 1e-4f);
    EXPECT_LE(std::fabs(inner[i].y), 2.0f + 1e-4f);
  }
  // Where the radius exceeds the inset, pairs are exactly `inset` apart along the radius.
  const size_t bottomRightMid = 2 + 4;  // bottom-left has 2 points; bottom-right's middle is its 5th of 9
  EXPECT_NEAR(Dist(outer[bottomRightMid], inner[bottomRightMid]), 0.5f, 1e-4f);
  EXPECT_GT(SignedArea2(outer), 0);  // counter-clockwise
}

TEST(ShapeContours, CornerPointsSweepTheirQuarterArcAtAnySegmentCount) {
  // Counts up to the largest ArcSegments gives come from a table of angles,
  // larger ones are worked out on the spot: both must land on the arc, in
  // order, from the corner's first side to its second.
  const CornerRadii radii{1.0f, 1.5f, 2.0f, 2.5f};  // bottom-left, top-left, top-right, bottom-right
  // Walking counter-clockwise from the bottom-left: the corners' radius
  // slots, arc centres (a 10 x 8 box) and start angles.
  struct Corner {
    size_t radius;
    Vec2 centre;
    float startAngle;
  };
  const Corner corners[4] = {{0, {-4.0f, -3.0f}, kPi},
                             {3, {2.5f, -1.5f}, 1.5f * kPi},
                             {2, {3.0f, 2.0f}, 0},
                             {1, {-3.5f, 2.5f}, 0.5f * kPi}};
  for (int n : {1, 2, 7, 63, 64, 65, 90}) {
    const std::array<int, 4> segs{n, n + 1 > 90 ? 1 : n + 1, 3, n};
    std::vector<Vec2> pts;
    AppendRoundedRect(pts, {0, 0}, 10, 8, radii, segs);
    size_t at = 0;
    for (const Corner& c : corners) {
      const int s = segs[c.radius];
      const float r = radii[c.radius];
      for (int i = 0; i <= s; ++i, ++at) {
        ASSERT_LT(at, pts.size());
        const float a = c.startAngle + 0.5f * kPi * float(i) / float(s);
        const Vec2 want{c.centre.x + std::cos(a) * r, c.centre.y + std::sin(a) * r};
        EXPECT_NEAR(pts[at].x, want.x, 1e-5f)
            << n << " segments, corner radius slot " << c.radius << ", point " << i;
        EXPECT_NEAR(pts[at].y, want.y, 1e-5f)
            << n << " segments, corner radius slot " << c.radius << ", point " << i;
      }
    }
    EXPECT_EQ(at, pts.size());
  }
}

}  // namespace
}  // namespace qs
