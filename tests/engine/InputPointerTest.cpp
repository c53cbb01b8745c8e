#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Grid.h"
#include "engine/core/PointerDispatcher.h"

namespace qs::test {
namespace {

TEST(InputState, PressHeldReleaseAcrossFrames) {
  Input in;
  in.InjectPointerDown({10, 20});
  in.BeginFrame();
  EXPECT_TRUE(in.PointerPressed());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_FALSE(in.PointerReleased());
  in.InjectPointerMove({30, 40});
  in.BeginFrame();
  EXPECT_FALSE(in.PointerPressed());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_EQ(in.PointerPosition(), (Vec2{30, 40}));
  in.InjectPointerUp({30, 40});
  in.BeginFrame();
  EXPECT_TRUE(in.PointerReleased());
  EXPECT_FALSE(in.PointerHeld());
  in.BeginFrame();
  EXPECT_FALSE(in.PointerReleased());
}

TEST(InputState, ATapWithinOneFrameIsStillSeenAsAPress) {
  Input in;
  in.InjectPointerDown({1, 1});
  in.InjectPointerUp({1, 1});
  in.BeginFrame();
  EXPECT_TRUE(in.PointerPressed());
  EXPECT_TRUE(in.PointerHeld());
  in.BeginFrame();
  EXPECT_TRUE(in.PointerReleased());
}

TEST(InputState, FirstTouchDrivesThePointerOthersOnlyCount) {
  Input in;
  in.InjectTouchDown(7, {5, 5});
  in.InjectTouchDown(8, {50, 50});
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 2);
  ASSERT_TRUE(in.FirstTouch());
  EXPECT_EQ(in.FirstTouch()->id, 7);
  EXPECT_TRUE(in.PointerPressed());
  EXPECT_EQ(in.PointerPosition(), (Vec2{5, 5}));
  in.InjectTouchMove(8, {60, 60});
  in.InjectTouchUp(8, {60, 60});
  in.BeginFrame();
  EXPECT_TRUE(in.PointerHeld()) << "lifting the second finger does not release the pointer";
  in.InjectTouchUp(7, {6, 6});
  in.BeginFrame();
  EXPECT_TRUE(in.PointerReleased());
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputState, KeysPressedOnceHeldUntilUp) {
  Input in;
  in.InjectKeyDown("Escape");
  in.BeginFrame();
  EXPECT_TRUE(in.KeyPressed("Escape"));
  in.InjectKeyDown("Escape");  // key repeat
  in.BeginFrame();
  EXPECT_FALSE(in.KeyPressed("Escape"));
  EXPECT_TRUE(in.KeyHeld("Escape"));
  in.InjectKeyUp("Escape");
  in.BeginFrame();
  EXPECT_FALSE(in.KeyHeld("Escape"));
}

class Pointer : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    world.SetScreenSize({100, 200});
    GameObject* camObj = world.CreateObject("cam");
    camObj->SetTag("MainCamera");
    camObj->SetLocalPosition({0, 0, -10});
    cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 10;  // view 10 x 20 world units: 10 px per unit
  }
  // Screen pixel of a world point.
  Vec2 Px(float x, float y) { return cam->WorldToScreenPoint({x, y, 0}); }
  Recorder* Box(const std::string& label, Vec3 pos) {
    Recorder* r = Make(label);
    r->gameObject().SetLocalPosition(pos);
    r->gameObject().AddComponent<BoxCollider2D>()->size = {2, 2};
    return r;
  }
  Camera* cam = nullptr;
};

TEST_F(Pointer, CameraMapsScreenToWorldAndBack) {
  EXPECT_EQ(cam->ScreenToWorldPoint({50, 100}), (Vec3{0, 0, 0}));
  EXPECT_EQ(cam->ScreenToWorldPoint({0, 0}), (Vec3{-5, -10, 0}));
  EXPECT_EQ(Px(5, 10), (Vec2{100, 200}));
  cam->gameObject().SetLocalPosition({3, 4, -10});
  EXPECT_EQ(cam->ScreenToWorldPoint({50, 100}), (Vec3{3, 4, 0}));
}

TEST_F(Pointer, PressReleaseOverTheSameColliderIsAClick) {
  Box("a", {0, 0, 0});
  Step();
  Take();
  world.input().InjectPointerDown(Px(0.5f, 0.5f));
  Step();
  world.input().InjectPointerUp(Px(0.2f, 0.2f));
  Step();
  Lines j = Take();
  Lines ptr;
  for (auto& l : j)
    if (!l.ends_with("Update")) ptr.push_back(l);
  EXPECT_EQ(ptr, (Lines{"a.Enter", "a.Down", "a.Up", "a.Click"}));
}

TEST_F(Pointer, ReleaseElsewhereIsUpWithoutClick) {
  Box("a", {0, 0, 0});
  Box("b", {4, 0, 0});
  world.input().InjectPointerDown(Px(0, 0));
  Step();
  world.input().InjectPointerMove(Px(4, 0));
  Step();
  world.input().InjectPointerUp(Px(4, 0));
  Step();
  Lines ptr;
  for (auto& l : Take())
    if (!l.ends_with("Update") && !l.ends_with("Start") && !l.ends_with("Awake") && !l.ends_with("OnEnable"))
      ptr.push_back(l);
  EXPECT_EQ(ptr, (Lines{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up"}));
}

TEST_F(Pointer, TopmostColliderWinsByDepthThenLaterCreation) {
  Box("far", {0, 0, 1});
  Box("near", {0, 0, -1});
  Box("sameDepthLater", {0, 0, -1});
  world.input().InjectPointerDown(Px(0, 0));
  Step();
  EXPECT_EQ(world.pointer().Pressed()->name(), "sameDepthLater");
  EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0})->gameObject().name(), "sameDepthLater");
  EXPECT_EQ(Physics2D::OverlapPoint(world, {50, 50}), nullptr);
}

TEST_F(Pointer, RotatedAndScaledCollidersUseTheirTransform) {
  Recorder* r = Box("a", {0, 0, 0});
  r->gameObject().SetLocalScale({3, 1, 1});
  EXPECT_TRUE(Physics2D::OverlapPoint(world, {2.5f, 0}));
  r->gameObject().SetLocalEulerAngles({0, 0, 90});
  EXPECT_FALSE(Physics2D::OverlapPoint(world, {2.5f, 0}));
  EXPECT_TRUE(Physics2D::OverlapPoint(world, {0, 2.5f}));
}

TEST_F(Pointer, CameraRayHitsTheNearest3DBox) {
  auto* farB = world.CreateObject("far3d")->AddComponent<BoxCollider>();
  farB->gameObject().SetLocalPosition({0, 0, 5});
  auto* nearB = world.CreateObject("near3d")->AddComponent<BoxCollider>();
  nearB->gameObject().SetLocalPosition({0, 0, 2});
  float t = 0;
  Collider* hit = Physics::Raycast(world, {0, 0, -10}, {0, 0, 1}, t);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "near3d");
  EXPECT_NEAR(t, 11.5f, 1e-4);
  EXPECT_FALSE(Physics::Raycast(world, {3, 0, -10}, {0, 0, 1}, t));
}

TEST_F(Pointer, CullingMaskHidesCollidersFromThePointer) {
  Recorder* r = Box("hidden", {0, 0, 0});
  r->gameObject().SetLayer(5);
  cam->cullingMask = ~(1u << 5);
  world.input().InjectPointerDown(Px(0, 0));
  Step();
  EXPECT_EQ(world.pointer().Pressed(), nullptr);
}

TEST_F(Pointer, PressedObjectDestroyedBeforeReleaseIsForgottenSafely) {
  Recorder* r = Box("a", {0, 0, 0});
  world.input().InjectPointerDown(Px(0, 0));
  Step();
  world.Destroy(&r->gameObject());
  Step();
  world.input().InjectPointerUp(Px(0, 0));
  Step();
  EXPECT_EQ(world.pointer().Pressed(), nullptr);
}

TEST(GridLayout, CellsAndCentresAcrossOriginAndCellSize) {
  World w;
  GameObject* o = w.CreateObject("grid");
  o->SetLocalPosition({-3, 2, 0});
  auto* g = o->AddComponent<Grid>();
  g->cellSize = {0.5f, 0.5f};
  struct Case {
    Vec3 world;
    Cell cell;
  };
  for (const Case& c :
       {Case{{-3, 2, 0}, {0, 0}}, Case{{-2.9f, 2.1f, 0}, {0, 0}}, Case{{-3.1f, 2, 0}, {-1, 0}},
        Case{{-2.4f, 1.9f, 0}, {1, -1}}, Case{{-3, 2, 7}, {0, 0}}}) {
    EXPECT_EQ(g->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  }
  EXPECT_EQ(g->GetCellCenterWorld({1, -1}), (Vec3{-2.25f, 1.75f, 0}));
  for (int x = -4; x <= 4; ++x)
    for (int y = -4; y <= 4; ++y) EXPECT_EQ(g->WorldToCell(g->GetCellCenterWorld({x, y})), (Cell{x, y}));
  auto* map = w.CreateObject("map", o)->AddComponent<Tilemap>();
  EXPECT_EQ(map->WorldToCell({-2.9f, 2.1f, 0}), (Cell{0, 0}));
  auto* lone = w.CreateObject("lone")->AddComponent<Tilemap>();
  EXPECT_EQ(lone->GetCellCenterWorld({3, 3}), (Vec3{0, 0, 0}));
}

TEST(Transforms, HierarchyWorldPlacementAndReparenting) {
  World w;
  GameObject* p = w.CreateObject("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 0, 90});
  p->SetLocalScale({2, 2, 2});
  GameObject* c = w.CreateObject("c", p);
  c->SetLocalPosition({1, 0, 0});
  const Vec3 wp = c->Position();
  EXPECT_NEAR(wp.x, 10, 1e-5);
  EXPECT_NEAR(wp.y, 2, 1e-5);
  c->SetParent(nullptr, true);
  EXPECT_NEAR(c->Position().x, 10, 1e-5);
  EXPECT_NEAR(c->Position().y, 2, 1e-5);
  EXPECT_NEAR(c->EulerAngles().z, 90, 1e-5);
  EXPECT_EQ(c->LocalScale(), (Vec3{2, 2, 2}));
  c->SetParent(p, false);
  EXPECT_EQ(c->LocalPosition(), (Vec3{10, 2, 0}));
  // Order of children and sibling moves.
  GameObject* d = w.CreateObject("d", p);
  EXPECT_EQ(d->SiblingIndex(), 1);
  d->SetSiblingIndex(0);
  EXPECT_EQ(p->Child(0), d);
  // No cycles.
  p->SetParent(d);
  EXPECT_EQ(p->parent(), nullptr);
}

}  // namespace
}  // namespace qs::test
