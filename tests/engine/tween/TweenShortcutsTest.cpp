#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/tween/TweenShortcuts.h"

namespace qs {
// Readable failure messages for vectors.
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace qs

using namespace qs;

namespace {

// Stands in for a scene object: the accessors the shortcuts use, plus a life
// token that expires when the object is destroyed.
struct FakeObject {
  Vec3 localPosition, position, localScale{1, 1, 1}, localEuler, euler;
  Color color{1, 1, 1, 1};
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vec3 v) { localPosition = v; }
  Vec3 Position() const { return position; }
  void SetPosition(Vec3 v) { position = v; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(Vec3 v) { localScale = v; }
  Vec3 LocalEulerAngles() const { return localEuler; }
  void SetLocalEulerAngles(Vec3 v) { localEuler = v; }
  Vec3 EulerAngles() const { return euler; }
  void SetEulerAngles(Vec3 v) { euler = v; }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  std::weak_ptr<const void> Life() const { return alive; }
};

class TweenShortcutsTest : public ::testing::Test {
 protected:
  TweenManager mgr;
  FakeObject obj;
  TweenShortcutsTest() { mgr.SetDefaultEase(Ease::Linear); }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) mgr.Update(dt, dt);
  }
};

TEST_F(TweenShortcutsTest, EachShortcutDrivesItsOwnPropertyToTheEnd) {
  struct Case {
    const char* name;
    std::function<Tween(TweenManager&, FakeObject&)> start;
    std::function<Vec3(const FakeObject&)> read;  // colours read as (r, g, a)
    Vec3 half, end;
  };
  const Case cases[] = {
      {"Move",
       [](auto& m, auto& o) {
         return tween::Move(m, o, {2, 4, 6}, 1);
       },
       [](auto& o) { return o.position; },
       {1, 2, 3},
       {2, 4, 6}},
      {"MoveLocal",
       [](auto& m, auto& o) {
         return tween::MoveLocal(m, o, {2, 0, 0}, 1);
       },
       [](auto& o) { return o.localPosition; },
       {1, 0, 0},
       {2, 0, 0}},
      {"MoveX",
       [](auto& m, auto& o) { return tween::MoveX(m, o, 4, 1); },
       [](auto& o) { return o.position; },
       {2, 0, 0},
       {4, 0, 0}},
      {"MoveLocalY",
       [](auto& m, auto& o) { return tween::MoveLocalY(m, o, -2, 1); },
       [](auto& o) { return o.localPosition; },
       {0, -1, 0},
       {0, -2, 0}},
      {"Scale",
       [](auto& m, auto& o) { return tween::Scale(m, o, 0.0f, 1); },
       [](auto& o) { return o.localScale; },
       {0.5f, 0.5f, 0.5f},
       {0, 0, 0}},
      {"ScaleVector",
       [](auto& m, auto& o) {
         return tween::Scale(m, o, Vec3{3, 1, 1}, 1);
       },
       [](auto& o) { return o.localScale; },
       {2, 1, 1},
       {3, 1, 1}},
      {"RotateFullTurn",
       [](auto& m, auto& o) {
         return tween::RotateLocal(m, o, {0, 0, 360}, 1);
       },
       [](auto& o) { return o.localEuler; },
       {0, 0, 180},
       {0, 0, 360}},
      {"RotateWorld",
       [](auto& m, auto& o) {
         return tween::Rotate(m, o, {90, 0, 0}, 1);
       },
       [](auto& o) { return o.euler; },
       {45, 0, 0},
       {90, 0, 0}},
      {"ColorTo",
       [](auto& m, auto& o) {
         return tween::ColorTo(m, o, Color{0, 1, 1, 0}, 1);
       },
       [](auto& o) {
         return Vec3{o.color.r, o.color.g, o.color.a};
       },
       {0.5f, 1, 0.5f},
       {0, 1, 0}},
      {"Fade",
       [](auto& m, auto& o) { return tween::Fade(m, o, 0.0f, 1); },
       [](auto& o) {
         return Vec3{o.color.r, o.color.g, o.color.a};
       },
       {1, 1, 0.5f},
       {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeObject o;
    Tween t = c.start(mgr, o);
    EXPECT_TRUE(mgr.IsTweeningTarget(&o));
    mgr.Update(0.5f, 0.5f);
    const Vec3 half = c.read(o);
    EXPECT_NEAR(half.x, c.half.x, 1e-5f);
    EXPECT_NEAR(half.y, c.half.y, 1e-5f);
    EXPECT_NEAR(half.z, c.half.z, 1e-5f);
    mgr.Update(0.5f, 0.5f);
    EXPECT_EQ(c.read(o), c.end);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenShortcutsTest, FadeKeepsTheOtherChannelsFreeForOtherWriters) {
  tween::Fade(mgr, obj, 0.0f, 1);
  mgr.Update(0.5f, 0.5f);
  obj.color.r = 0.2f;  // someone else tints the object mid-fade
  mgr.Update(0.25f, 0.25f);
  EXPECT_EQ(obj.color.r, 0.2f);
  EXPECT_FLOAT_EQ(obj.color.a, 0.25f);
}

TEST_F(TweenShortcutsTest, KillTargetStopsEveryTweenOfTheObject) {
  FakeObject other;
  tween::Move(mgr, obj, {1, 1, 1}, 1);
  tween::Scale(mgr, obj, 2.0f, 1);
  tween::Move(mgr, other, {1, 1, 1}, 1);
  mgr.Update(0.5f, 0.5f);
  EXPECT_EQ(mgr.KillTarget(&obj), 2);
  mgr.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(obj.position.x, 0.5f);
  EXPECT_EQ(other.position.x, 1.0f);
}

TEST_F(TweenShortcutsTest, DestroyedObjectIsNeverTouched) {
  auto doomed = std::make_unique<FakeObject>();
  int callbacks = 0;
  for (Tween t : {tween::Move(mgr, *doomed, {1, 1, 1}, 1), tween::ShakePosition(mgr, *doomed, 1, {1, 1, 0}),
                  tween::Fade(mgr, *doomed, 0, 1)})
    t.OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  mgr.Update(0.25f, 0.25f);
  doomed.reset();  // freed with its life token: any setter call would be a use after free
  Run(8, 0.25f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

// ---- Punch and shake -----------------------------------------------------------------

using Motion = std::function<Tween(TweenManager&, FakeObject&)>;
struct MotionCase {
  const char* name;
  Motion start;
  Vec3 (*read)(const FakeObject&);
  Vec3 strength;
};

Vec3 ReadLocalPosition(const FakeObject& o) { return o.localPosition; }
Vec3 ReadLocalScale(const FakeObject& o) { return o.localScale; }
Vec3 ReadLocalEuler(const FakeObject& o) { return o.localEuler; }

const MotionCase kMotions[] = {
    {"PunchPosition",
     [](auto& m, auto& o) {
       return tween::PunchPosition(m, o, {0.5f, 0, 0}, 0.4f, 10, 1);
     },
     ReadLocalPosition,
     {0.5f, 0, 0}},
    {"PunchScale",
     [](auto& m, auto& o) {
       return tween::PunchScale(m, o, {0.2f, 0.2f, 0}, 0.5f, 8, 0.5f);
     },
     ReadLocalScale,
     {0.2f, 0.2f, 0}},
    {"PunchRotation",
     [](auto& m, auto& o) {
       return tween::PunchRotation(m, o, {0, 0, 5}, 0.4f, 10, 1);
     },
     ReadLocalEuler,
     {0, 0, 5}},
    {"ShakePosition",
     [](auto& m, auto& o) {
       return tween::ShakePosition(m, o, 0.35f, {0.4f, 0.4f, 0}, 20, 90, true);
     },
     ReadLocalPosition,
     {0.4f, 0.4f, 0}},
    {"ShakeRotation",
     [](auto& m, auto& o) {
       return tween::ShakeRotation(m, o, 0.5f, {0, 0, 10}, 10, 0, false);
     },
     ReadLocalEuler,
     {0, 0, 10}},
    {"ShakeScale",
     [](auto& m, auto& o) {
       return tween::ShakeScale(m, o, 0.5f, {0.3f, 0.3f, 0.3f}, 12, 180);
     },
     ReadLocalScale,
     {0.3f, 0.3f, 0.3f}},
};

TEST_F(TweenShortcutsTest, PunchAndShakeMoveWithinStrengthAndReturnExactlyToTheStart) {
  for (const MotionCase& c : kMotions) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack}) {
      SCOPED_TRACE(testing::Message() << c.name << " " << EaseName(ease));
      FakeObject o;
      o.localPosition = {1.25f, -3.5f, 0.1f};
      o.localScale = {1.1f, 0.9f, 1.0f};
      o.localEuler = {0, 0, 33.3f};
      const Vec3 start = c.read(o);
      Tween t = c.start(mgr, o).SetEase(ease);
      Vec3 most;
      int frames = 0;
      while (t.IsActive() && frames < 1000) {
        mgr.Update(1.0f / 120, 1.0f / 120);
        ++frames;
        const Vec3 off = c.read(o) - start;
        most = {std::max(most.x, std::fabs(off.x)), std::max(most.y, std::fabs(off.y)),
                std::max(most.z, std::fabs(off.z))};
      }
      EXPECT_EQ(c.read(o), start);  // exactly, not nearly
      // Within strength per axis whatever the easing (an axis without strength stays put).
      EXPECT_LE(most.x, c.strength.x * 1.0001f);
      EXPECT_LE(most.y, c.strength.y * 1.0001f);
      EXPECT_LE(most.z, c.strength.z * 1.0001f);
      const float biggest = std::max({c.strength.x, c.strength.y, c.strength.z});
      EXPECT_GT(std::max({most.x, most.y, most.z}), 0.3f * biggest);  // it really moved
    }
  }
}

TEST_F(TweenShortcutsTest, PunchWithoutElasticityNeverSwingsBackPastTheStart) {
  tween::PunchPosition(mgr, obj, {1, 0, 0}, 1, 10, 0);
  float lowest = 0;
  for (int i = 0; i < 130; ++i) {
    mgr.Update(0.01f, 0.01f);
    lowest = std::min(lowest, obj.localPosition.x);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(obj.localPosition.x, 0.0f);
}

TEST_F(TweenShortcutsTest, ShakeIsReproducibleForASeedAndKillCompleteLandsOnTheStart) {
  auto trace = [&](uint32_t seed) {
    mgr.SetRandomSeed(seed);
    FakeObject o;
    tween::ShakePosition(mgr, o, 0.5f, {1, 1, 0});
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
      mgr.Update(0.02f, 0.02f);
      xs.push_back(o.localPosition.x);
    }
    mgr.KillTarget(&o, /*complete=*/true);  // the "StackShake" restart
    EXPECT_EQ(o.localPosition, Vec3{});
    return xs;
  };
  EXPECT_EQ(trace(7), trace(7));
  EXPECT_NE(trace(7), trace(8));
}

// ---- Paths --------------------------------------------------------------------------------

TEST_F(TweenShortcutsTest, CatmullRomPathPassesThroughEveryPointAtConstantSpeed) {
  obj.position = {0, 0, 0};
  const Vec3 points[] = {{1, 1, 0.5f}, {2, 0, 1}};  // with the start: a 3-point path
  Tween t = tween::Path(mgr, obj, points, 1);
  float nearest = 1e9f;
  std::vector<float> steps;
  Vec3 prev = obj.position;
  for (int i = 0; i < 1100 && t.IsActive(); ++i) {
    mgr.Update(0.001f, 0.001f);
    nearest = std::min(nearest, (obj.position - points[0]).Length());
    steps.push_back((obj.position - prev).Length());
    prev = obj.position;
  }
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(obj.position, points[1]);
  EXPECT_LT(nearest, 2e-3f);
  // Constant speed: every millisecond covers about the same distance (the
  // arc length is sampled at 10 points per segment, so not perfectly).
  const auto [lo, hi] = std::minmax_element(steps.begin() + 1, steps.end() - 2);
  EXPECT_LT(*hi / *lo, 1.15f);
}

TEST_F(TweenShortcutsTest, PathStartsWhereTheObjectIsWhenTheTweenStarts) {
  obj.localPosition = {5, 5, 0};
  const Vec3 points[] = {{6, 6, 0}, {7, 5, 0}};
  tween::PathLocal(mgr, obj, points, 1).SetDelay(0.5f);
  obj.localPosition = {4, 5, 0};  // moved before the delay ends
  mgr.Update(0.5f, 0.5f);
  EXPECT_EQ(obj.localPosition, (Vec3{4, 5, 0}));
  mgr.Update(1.0f, 1.0f);
  EXPECT_EQ(obj.localPosition, (Vec3{7, 5, 0}));
}

}  // namespace
