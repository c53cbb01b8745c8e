// The world becomes a sorted, per-camera render list in pixels.
#include <algorithm>
#include <cmath>

#include "engine/render/Disc.h"
#include "engine/render/NameTable.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/RenderTexture.h"
#include "render/RenderFixture.h"

namespace qs::test {
namespace {

TEST_F(RenderTest, SortsByLayerThenOrderThenDepthThenCreation) {
  AddCamera();
  struct Item {
    int red, layer, order;
    float z;
  };
  // Created in this order; drawn in the order of `red` (10 first).
  const Item items[] = {
      {60, 1, 0, 0},  // a higher sorting layer beats any order
      {50, 0, 5, 0},  // a higher order within the layer
      {30, 0, 0, 0},  // equal layer, order and depth: creation order
      {20, 0, 0, 3},  // farther (larger z) first
      {40, 0, 0, 0}, {10, -1, 9, 0},
  };
  for (const Item& it : items) {
    auto* d = Add<Disc>("d", {0, 0, it.z});
    d->color = Red(it.red);
    d->sortingLayer = it.layer;
    d->sortingOrder = it.order;
  }
  EXPECT_EQ(DrawnReds(Frame()), (std::vector<int>{10, 20, 30, 40, 50, 60}));
}

TEST_F(RenderTest, DrawingOrderFollowsWhatChangedSinceTheLastFrame) {
  // The builder tries last frame's order first; any change of a sort key,
  // or a different set of drawables, of the same count or not, must still sort.
  struct Case {
    const char* what;
    void (*change)(std::vector<Disc*>&);
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {"nothing", [](std::vector<Disc*>&) {}, {10, 20, 30}},
      {"an order", [](std::vector<Disc*>& d) { d[0]->sortingOrder = 5; }, {20, 30, 10}},
      {"a layer", [](std::vector<Disc*>& d) { d[2]->sortingLayer = -1; }, {30, 10, 20}},
      {"a depth",
       [](std::vector<Disc*>& d) {
         d[1]->gameObject().SetPosition({0, 0, 2});
       },
       {20, 10, 30}},
      {"one off, another on",
       [](std::vector<Disc*>& d) {
         d[0]->SetEnabled(false);
         d[3]->SetEnabled(true);
       },
       {5, 20, 30}},
      // A different count: last frame's order for the ones it had, the newcomer sorted in.
      {"one more, drawn first", [](std::vector<Disc*>& d) { d[3]->SetEnabled(true); }, {5, 10, 20, 30}},
      {"one fewer", [](std::vector<Disc*>& d) { d[1]->SetEnabled(false); }, {10, 30}},
      {"one fewer, one order changed",
       [](std::vector<Disc*>& d) {
         d[1]->SetEnabled(false);
         d[2]->sortingOrder = -2;
       },
       {30, 10}},
  };
  AddCamera();
  std::vector<Disc*> discs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Disc* d : discs) world.Destroy(&d->gameObject());
    discs.clear();
    for (int red : {10, 20, 30, 5}) {
      discs.push_back(Add<Disc>("d"));
      discs.back()->color = Red(red);
    }
    discs[3]->sortingOrder = -1;
    discs[3]->SetEnabled(false);
    ASSERT_EQ(DrawnReds(Frame()), (std::vector<int>{10, 20, 30}));
    c.change(discs);
    EXPECT_EQ(DrawnReds(Frame()), c.drawn);
  }
}

TEST_F(RenderTest, AnOrderTurnedRightAroundStillSorts) {
  // Too far from last frame's order to mend by insertion: sorted afresh.
  AddCamera();
  std::vector<Disc*> discs;
  for (int i = 0; i < 100; ++i) {
    discs.push_back(Add<Disc>("d"));
    discs.back()->color = Red(i + 1);
    discs.back()->sortingOrder = i;
  }
  std::vector<int> up, down;
  for (int i = 1; i <= 100; ++i) up.push_back(i);
  down.assign(up.rbegin(), up.rend());
  ASSERT_EQ(DrawnReds(Frame()), up);
  for (Disc* d : discs) d->sortingOrder = -d->sortingOrder;
  EXPECT_EQ(DrawnReds(Frame()), down);
  discs[0]->sortingOrder = -1000;  // and back to mending: one item moves to the front
  down.erase(down.end() - 1);
  down.insert(down.begin(), 1);
  EXPECT_EQ(DrawnReds(Frame()), down);
}

TEST_F(RenderTest, EachCameraClearsAndDrawsOnlyTheLayersItSees) {
  AddCamera(Color::Hex(0x102030), ~(1u << 3), 0);
  Camera* overlay = AddCamera(Color::Hex(0xFF0000), 1u << 3, 1);
  overlay->clearBackground = false;
  Add<Disc>("world")->color = Red(100);
  Add<Disc>("hud", {}, 3)->color = Red(200);
  const RenderList& list = Frame();
  ASSERT_GE(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].kind, RenderCommand::Kind::Clear);
  EXPECT_EQ(list.commands[0].clearColor, (Rgba8{0x10, 0x20, 0x30, 255}));
  int clears = 0;
  for (auto& c : list.commands) clears += c.kind == RenderCommand::Kind::Clear;
  EXPECT_EQ(clears, 1);  // the overlay camera draws over the first
  EXPECT_EQ(DrawnReds(list), (std::vector<int>{100, 200}));
}

TEST_F(RenderTest, AFrameWithoutAClearingCameraStillStartsBlack) {
  for (bool withCamera : {false, true}) {
    World w;
    NullPlatform p{{50, 50}};
    w.SetPlatform(&p);
    if (withCamera) w.CreateObject("c")->AddComponent<Camera>()->clearBackground = false;
    w.Step(1.0f / 60.0f);
    ASSERT_FALSE(p.LastRenderList().commands.empty());
    EXPECT_EQ(p.LastRenderList().commands[0].kind, RenderCommand::Kind::Clear);
    EXPECT_EQ(p.LastRenderList().commands[0].clearColor, (Rgba8{0, 0, 0, 255}));
  }
}

TEST_F(RenderTest, ShapesUseTheirObjectsWorldTransform) {
  AddCamera();
  GameObject* parent = world.CreateObject("parent");
  parent->SetPosition({1, 2, 0});
  parent->SetLocalScale({2, 2, 1});
  GameObject* child = world.CreateObject("child", parent);
  child->SetLocalPosition({0.5f, 0, 0});
  child->SetLocalEulerAngles({0, 0, 90});
  auto* r = child->AddComponent<RoundedRect>();
  r->width = 2;
  r->height = 1;
  const RenderList& list = Frame();
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const RenderVertex& v : list.vertices)
    if (v.color.a == 255) {
      x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
      y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
  // Centre at world (2, 2) -> pixel (140, 140); rotated a quarter turn and doubled: 40 wide, 80 tall.
  EXPECT_NEAR((x0 + x1) / 2, 140, 0.01f);
  EXPECT_NEAR((y0 + y1) / 2, 140, 0.01f);
  EXPECT_NEAR(x1 - x0, 40 - 1, 0.01f);  // the solid part stops half a pixel inside each edge
  EXPECT_NEAR(y1 - y0, 80 - 1, 0.01f);
}

TEST_F(RenderTest, InactiveDisabledAndDestroyedDrawablesAreNotDrawn) {
  AddCamera();
  Add<Disc>("shown")->color = Red(1);
  Add<Disc>("inactive")->gameObject().SetActive(false);
  Add<Disc>("disabled")->SetEnabled(false);
  auto* doomed = Add<Disc>("doomed");
  doomed->color = Red(3);
  world.Destroy(&doomed->gameObject());
  EXPECT_EQ(DrawnReds(Frame()), (std::vector<int>{1}));
}

TEST_F(RenderTest, TextRunsCarryTransformColourAndStyle) {
  AddCamera();
  auto* label = Add<TextLabel>("label", {1, 0, 0});
  label->gameObject().SetLocalScale({2, 2, 1});
  label->SetText("Hi");
  label->style.fontSize = 0.5f;
  label->style.bold = true;
  label->style.hAlign = HAlign::Right;
  label->color = Color(1, 1, 1, 0.5f);
  const RenderList& list = Frame();
  ASSERT_EQ(list.texts.size(), 1u);
  const TextRun& run = list.texts[0];
  EXPECT_EQ(list.TextOf(run), "Hi");
  EXPECT_EQ(run.origin, (Vec2{120, 100}));
  EXPECT_FLOAT_EQ(run.PixelSize(), 20);  // 0.5 em x scale 2 x 20 px per unit
  EXPECT_EQ(run.hAlign, HAlign::Right);
  EXPECT_TRUE(run.bold);
  EXPECT_EQ(run.color.a, 128);
}

TEST_F(RenderTest, ConsecutiveShapesShareACommandUntilATextureOrTextComesBetween) {
  AddCamera();
  for (int i = 0; i < 3; ++i) Add<Disc>("d")->sortingOrder = 0;
  auto* sprite = Add<Sprite>("s");
  sprite->texture = "images/a.png";
  sprite->sortingOrder = 1;
  auto* label = Add<TextLabel>("t");
  label->SetText("x");
  label->sortingOrder = 2;
  Add<Disc>("after")->sortingOrder = 3;
  const RenderList& list = Frame();
  std::vector<RenderCommand::Kind> kinds;
  for (auto& c : list.commands) kinds.push_back(c.kind);
  using K = RenderCommand::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::Triangles, K::Triangles, K::Text, K::Triangles}));
  EXPECT_EQ(list.commands[2].texture, TextureNames().Intern("images/a.png"));
}

TEST_F(RenderTest, CanvasesDrawAfterEveryCamera) {
  AddCamera();
  AddCamera(Color::Black(), ~0u, 1)->clearBackground = false;
  Add<Disc>("world")->color = Red(5);
  GameObject* canvas = world.CreateObject("canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {200, 200};
  GameObject* panel = world.CreateObject("panel", canvas);
  panel->AddComponent<RectTransform>()->Stretch();
  panel->AddComponent<Image>()->color = Red(9);
  // The disc is seen by both cameras; the canvas comes last.
  EXPECT_EQ(DrawnReds(Frame()), (std::vector<int>{5, 9}));
  const RenderVertex& last = platform.LastRenderList().vertices.back();
  EXPECT_EQ(last.color.r, 9);
}

TEST_F(RenderTest, ListsCompareByContent) {
  AddCamera();
  auto* d = Add<Disc>("d");
  auto* t = Add<TextLabel>("t");
  t->SetText("A");
  const RenderList first = Frame();
  EXPECT_TRUE(Frame().SameAs(first));
  d->color = Red(7);
  EXPECT_FALSE(Frame().SameAs(first));
  d->color = Color::White();
  t->SetText("B");
  EXPECT_FALSE(Frame().SameAs(first));
  t->SetText("A");
  EXPECT_TRUE(Frame().SameAs(first));
}

TEST_F(RenderTest, ANameChangedInPlayDrawsTheNewTextureAndFont) {
  AddCamera();
  auto* sprite = Add<Sprite>("s");
  auto* label = Add<TextLabel>("t", {0, 2, 0});
  label->SetText("A");
  const std::string longName(60, 'x');  // longer than a name kept in place
  // Same lengths in turn, so only the characters tell them apart.
  for (const std::string& name : {std::string("img/a.png"), std::string("img/b.png"), longName + "1",
                                  longName + "2", std::string("img/a.png")}) {
    SCOPED_TRACE(name);
    sprite->texture = name;
    label->style.font = name;
    const RenderList& list = Frame();
    uint32_t texture = 0, font = 0;
    for (const RenderCommand& c : list.commands) {
      if (c.kind == RenderCommand::Kind::Triangles && c.vertexCount > 0) texture = c.texture;
      if (c.kind == RenderCommand::Kind::Text) font = list.texts[c.textRun].font;
    }
    EXPECT_EQ(TextureNames().Name(texture), name);
    EXPECT_EQ(FontNames().Name(font), name);
  }
}

TEST_F(RenderTest, AListOverAnOffScreenImageDiffersOnceItsPictureChanges) {
  AddCamera();
  Add<Sprite>("screen")->texture = "ListTestImage";
  auto image = RenderTexture::Create("ListTestImage", 4, 4);
  const RenderList first = Frame();
  EXPECT_TRUE(Frame().SameAs(first)) << "the same picture";
  std::vector<uint8_t> next(4 * 4 * 4, 200);
  ASSERT_TRUE(image->SwapPixels(next));
  const RenderList swapped = Frame();
  EXPECT_FALSE(swapped.SameAs(first)) << "same vertices, a new picture under them";
  image->Clear({0, 0, 1, 1});
  EXPECT_FALSE(Frame().SameAs(swapped));
  // Gone, the id draws its file (or nothing) again: a change too.
  const RenderList last = Frame();
  image.reset();
  EXPECT_FALSE(Frame().SameAs(last));
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

TEST(RoundedRectMesh, AStillShapeDrawsTheSameAndAChangedOneAnew) {
  RegisterEngineComponents();
  World w;
  w.SetScreenSize({200, 200});
  GameObject* cam = w.CreateObject("cam");
  cam->SetTag("MainCamera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  auto* r = w.CreateObject("r")->AddComponent<RoundedRect>();
  r->width = 3;
  r->height = 2;
  r->thickness = 0.3f;
  r->SetAllRadii(0.5f);
  RenderListBuilder builder;
  RenderList first, second;
  builder.Build(w, first);
  builder.Build(w, second);
  EXPECT_TRUE(first.SameAs(second)) << "reused mesh";
  r->SetColor({1, 0, 0, 1});
  r->cornerRadii[2] = 0;
  RenderList changed;
  builder.Build(w, changed);
  EXPECT_FALSE(changed.SameAs(first));
  // A fresh shape with the new settings draws exactly what the reused one did.
  World w2;
  w2.SetScreenSize({200, 200});
  GameObject* cam2 = w2.CreateObject("cam");
  cam2->SetTag("MainCamera");
  cam2->SetLocalPosition({0, 0, -10});
  cam2->AddComponent<Camera>()->orthographicSize = 5;
  auto* r2 = w2.CreateObject("r")->AddComponent<RoundedRect>();
  r2->width = 3;
  r2->height = 2;
  r2->thickness = 0.3f;
  r2->cornerRadii = r->cornerRadii;
  r2->SetColor({1, 0, 0, 1});
  RenderList fresh;
  builder.Build(w2, fresh);
  EXPECT_TRUE(fresh.SameAs(changed));
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// A rectangle that only moved shifts its kept mesh: it must draw what a
// fresh mesh at the new place draws, and one kept while culled off screen
// must be made again when it comes back.
class MovedRoundedRect : public ::testing::Test {
 protected:
  struct Scene {
    World world;
    RoundedRect* rect = nullptr;
    Scene() {
      world.SetScreenSize({200, 200});
      GameObject* cam = world.CreateObject("cam");
      cam->SetTag("MainCamera");
      cam->SetLocalPosition({0, 0, -10});
      cam->AddComponent<Camera>()->orthographicSize = 5;
      rect = world.CreateObject("r")->AddComponent<RoundedRect>();
      rect->width = 3;
      rect->height = 2;
      rect->thickness = 0.3f;
      rect->SetAllRadii(0.5f);
    }
  };
  void SetUp() override { RegisterEngineComponents(); }
  static void ExpectSameDrawing(const RenderList& a, const RenderList& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    EXPECT_EQ(a.indices, b.indices);
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      EXPECT_NEAR(a.vertices[i].pos.x, b.vertices[i].pos.x, 1e-3f) << i;
      EXPECT_NEAR(a.vertices[i].pos.y, b.vertices[i].pos.y, 1e-3f) << i;
      EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << i;
    }
  }
  RenderListBuilder builder;
};

TEST_F(MovedRoundedRect, ANewColourOfTheSameAlphaRepaintsWhatAFreshMeshDraws) {
  // A kept mesh takes a new red, green and blue in place; a new alpha (which
  // sets the fringe and hairline alphas) makes it anew.
  struct Case {
    const char* what;
    float thickness;
    Color from, to;
  };
  const Case cases[] = {
      {"filled", 0, {1, 1, 1, 1}, {0.2f, 0.6f, 0.1f, 1}},
      {"outline", 0.3f, {1, 1, 1, 0.5f}, {0.9f, 0.1f, 0.3f, 0.5f}},
      {"hairline", 0.02f, {1, 1, 1, 1}, {0.3f, 0.3f, 0.8f, 1}},
      {"fading", 0.3f, {1, 1, 1, 1}, {0.2f, 0.6f, 0.1f, 0.4f}},
      {"appearing", 0, {1, 1, 1, 0}, {0.2f, 0.6f, 0.1f, 1}},
      {"the same bytes", 0, {1, 1, 1, 1}, {0.999f, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene kept, fresh;
    kept.rect->thickness = fresh.rect->thickness = c.thickness;
    kept.rect->color = c.from;
    RenderList before, after, again, expected;
    builder.Build(kept.world, before);
    kept.rect->color = c.to;
    builder.Build(kept.world, after);
    builder.Build(kept.world, again);
    fresh.rect->color = c.to;
    RenderListBuilder other;
    other.Build(fresh.world, expected);
    EXPECT_TRUE(after.SameAs(expected));
    EXPECT_TRUE(again.SameAs(expected));
  }
}

TEST_F(MovedRoundedRect, DrawsWhatAFreshMeshDrawsWhereverItWent) {
  struct Case {
    const char* what;
    Vec3 from, to;
  };
  const Case cases[] = {
      {"a slide on screen", {0, 0, 0}, {1.25f, -0.5f, 0}},
      {"back from off screen", {40, 0, 0}, {0.5f, 0, 0}},
      {"out of view", {0, 0, 0}, {40, 0, 0}},
  };
  for (const Case& c : cases) {
    Scene moved, fresh;
    moved.rect->gameObject().SetLocalPosition(c.from);
    RenderList before, after, expected;
    builder.Build(moved.world, before);
    moved.rect->gameObject().SetLocalPosition(c.to);
    builder.Build(moved.world, after);
    fresh.rect->gameObject().SetLocalPosition(c.to);
    RenderListBuilder other;
    other.Build(fresh.world, expected);
    SCOPED_TRACE(c.what);
    ExpectSameDrawing(after, expected);
  }
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// A canvas image keeps the mesh it made: a frame that reuses it must draw
// exactly what a freshly made image draws, and any change of what it shows
// must make it anew. A world disc before it shares its command, so the kept
// indices are placed after the disc's vertices.
class KeptImageMesh : public ::testing::Test {
 protected:
  struct Scene {
    NullPlatform platform{{200, 200}};
    World world;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
    Scene() {
      world.SetPlatform(&platform);
      world.SetScreenSize(platform.DrawableSize());
      GameObject* cam = world.CreateObject("cam");
      cam->SetPosition({0, 0, -10});
      cam->AddComponent<Camera>()->orthographicSize = 5;
      world.CreateObject("disc")->AddComponent<Disc>();
      GameObject* canvas = world.CreateObject("canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = {200, 200};
      GameObject* panel = world.CreateObject("panel", canvas);
      rect = panel->AddComponent<RectTransform>();
      rect->sizeDelta = {80, 50};
      image = panel->AddComponent<Image>();
      image->cornerRadii = {6, 6, 0, 6};
      image->outline = 3;
    }
    const RenderList& Frame() {
      world.Step(1.0f / 60.0f);
      return platform.LastRenderList();
    }
  };
  void SetUp() override { RegisterEngineComponents(); }
};

TEST_F(KeptImageMesh, DrawsWhatAFreshImageDrawsAfterAnyChange) {
  struct Case {
    const char* what;
    void (*change)(Scene&);
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}},
      {"colour",
       [](Scene& s) {
         s.image->color = {0.2f, 0.4f, 0.6f, 0.8f};
       }},
      {"tint",
       [](Scene& s) {
         s.image->SetTint({0.5f, 0.5f, 0.5f, 1});
       }},
      {"outline", [](Scene& s) { s.image->outline = 0; }},
      {"corner", [](Scene& s) { s.image->cornerRadii[2] = 9; }},
      {"size",
       [](Scene& s) {
         s.rect->sizeDelta = {60, 50};
       }},
      {"place",
       [](Scene& s) {
         s.rect->anchoredPosition = {10, -20};
       }},
      {"scale",
       [](Scene& s) {
         s.rect->gameObject().SetLocalScale({1.5f, 1.5f, 1});
       }},
      {"off screen",
       [](Scene& s) {
         s.rect->anchoredPosition = {500, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene kept, fresh;
    kept.Frame();
    c.change(kept);
    c.change(fresh);
    const RenderList& k = kept.Frame();
    const RenderList& f = fresh.Frame();
    EXPECT_TRUE(k.SameAs(f));
    EXPECT_TRUE(kept.Frame().SameAs(f)) << "kept again";
  }
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

TEST(Rgba8Conversion, RoundsEachChannelToTheNearestLevelWithHalvesUp) {
  // Around every half level, and the ends: what std::lround of the clamped
  // value gives. Out of range clamps; not a number is 0.
  auto expected = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int k = 0; k < 256; ++k)
    for (float base : {float(k) / 255.0f, (float(k) + 0.5f) / 255.0f}) {
      for (float v : {std::nextafter(base, -1.0f), base, std::nextafter(base, 2.0f)}) {
        const Rgba8 c = Rgba8::From({v, v, v, v});
        ASSERT_EQ(c.r, expected(v)) << v;
      }
    }
  const Color odd{-0.5f, 7.0f, std::nanf(""), 1.0f};
  const Rgba8 c = Rgba8::From(odd);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 255);
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// Shapes of one look made in the same frame share a mesh, shifted: each must
// still draw what it draws alone, and anything that changes the mesh must
// keep them apart.
TEST(SharedRoundedRectMesh, EachShapeDrawsWhatItDrawsAlone) {
  RegisterEngineComponents();
  struct Case {
    const char* what;
    void (*change)(RoundedRect&);
  };
  const Case cases[] = {
      {"the same look", [](RoundedRect&) {}},
      {"another outline", [](RoundedRect& r) { r.thickness = 0.1f; }},
      {"another corner", [](RoundedRect& r) { r.cornerRadii[1] = 0; }},
      {"another size", [](RoundedRect& r) { r.width = 2.5f; }},
      {"another colour",
       [](RoundedRect& r) {
         r.color = {0.5f, 0.2f, 0.1f, 1};
       }},
      {"turned",
       [](RoundedRect& r) {
         r.gameObject().SetLocalEulerAngles({0, 0, 20});
       }},
      {"scaled",
       [](RoundedRect& r) {
         r.gameObject().SetLocalScale({1.2f, 1.2f, 1});
       }},
      {"half off screen",
       [](RoundedRect& r) {
         r.gameObject().SetLocalPosition({4.5f, 2, 0});
       }},
  };
  auto scene = [](World& w) {
    w.SetScreenSize({200, 200});
    GameObject* cam = w.CreateObject("cam");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
  };
  auto rect = [](World& w, Vec3 at) {
    auto* r = w.CreateObject("r")->AddComponent<RoundedRect>();
    r->gameObject().SetLocalPosition(at);
    r->width = 3;
    r->height = 2;
    r->thickness = 0.3f;
    r->SetAllRadii(0.5f);
    return r;
  };
  // Every rectangle is a command of its own, after the camera's clear.
  auto meshOf = [](const RenderList& l, size_t command) {
    const RenderCommand& c = l.commands[command];
    return std::vector<RenderVertex>(l.vertices.begin() + c.firstVertex,
                                     l.vertices.begin() + c.firstVertex + c.vertexCount);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World both, alone;
    scene(both);
    scene(alone);
    rect(both, {-1.5f, -1.25f, 0});
    c.change(*rect(both, {1.25f, 2, 0}));
    c.change(*rect(alone, {1.25f, 2, 0}));
    RenderListBuilder builder;
    RenderList shared, fresh;
    builder.Build(both, shared);
    builder.Build(alone, fresh);
    ASSERT_EQ(shared.commands.size(), 3u);
    ASSERT_EQ(fresh.commands.size(), 2u);
    const std::vector<RenderVertex> got = meshOf(shared, 2), want = meshOf(fresh, 1);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].pos.x, want[i].pos.x, 1e-3f) << i;
      EXPECT_NEAR(got[i].pos.y, want[i].pos.y, 1e-3f) << i;
      EXPECT_EQ(got[i].color, want[i].color) << i;
    }
    EXPECT_EQ(std::vector<int>(shared.indices.begin() + shared.commands[2].firstIndex, shared.indices.end()),
              std::vector<int>(fresh.indices.begin() + fresh.commands[1].firstIndex, fresh.indices.end()));
  }
}

}  // namespace
}  // namespace qs::test
