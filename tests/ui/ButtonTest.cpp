// Screen controls see the pointer before the world and send their events.
#include <gtest/gtest.h>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace qs {
namespace {

// A world collider behind the interface, to see what reaches the world.
class WorldTarget : public Component {
 public:
  int downs = 0, clicks = 0;
  void OnPointerDown() override { ++downs; }
  void OnPointerClick() override { ++clicks; }
};

struct ButtonTest : ::testing::Test {
  NullPlatform platform{{540, 960}};
  World world;
  Canvas* canvas = nullptr;
  WorldTarget* behind = nullptr;

  void SetUp() override {
    world.SetPlatform(&platform);
    world.SetScreenSize(platform.DrawableSize());
    world.time().SetFixedStep(1.0f / 60.0f);
    GameObject* cam = world.CreateObject("cam");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* wall = world.CreateObject("wall");
    wall->AddComponent<BoxCollider2D>()->size = {100, 100};
    behind = wall->AddComponent<WorldTarget>();
    canvas = world.CreateObject("canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};  // one canvas unit per pixel
  }
  // A 100 x 100 control with its bottom-left corner at (x, y) pixels.
  GameObject* Control(const char* name, float x, float y, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent ? parent : &canvas->gameObject());
    auto* t = o->AddComponent<RectTransform>();
    t->anchorMin = t->anchorMax = {0, 0};
    t->pivot = {0, 0};
    t->anchoredPosition = {x, y};
    t->sizeDelta = {100, 100};
    if (parent)
      t->anchoredPosition = {0, 0}, t->anchorMin = {0, 0}, t->anchorMax = {1, 1}, t->sizeDelta = {0, 0};
    o->AddComponent<Image>();
    return o;
  }
  Button* MakeButton(const char* name, float x, float y, int* clicks) {
    auto* b = Control(name, x, y)->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Tap(Vec2 down, Vec2 up) {
    world.input().InjectPointerDown(down);
    Step();
    world.input().InjectPointerUp(up);
    Step();
  }
  void Step() { world.Step(1.0f / 60.0f); }
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("a", 100, 100, &a);
  MakeButton("b", 300, 100, &b);
  struct Case {
    const char* what;
    Vec2 down, up;
    int a, b;
  };
  const Case cases[] = {
      {"tap on a", {150, 150}, {160, 160}, 1, 0},
      {"pressed on a, released on b", {150, 150}, {350, 150}, 0, 0},
      {"pressed on a, released outside", {150, 150}, {20, 20}, 0, 0},
      {"pressed outside, released on a", {20, 900}, {150, 150}, 0, 0},
  };
  for (const Case& c : cases) {
    a = b = 0;
    Tap(c.down, c.up);
    EXPECT_EQ(a, c.a) << c.what;
    EXPECT_EQ(b, c.b) << c.what;
  }
}

TEST_F(ButtonTest, APressOnAControlDoesNotReachTheWorld) {
  int clicks = 0;
  MakeButton("b", 220, 430, &clicks);  // over the world collider at the screen's centre
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind->downs, 0);
  EXPECT_EQ(behind->clicks, 0);
  // Beside the button the world gets it.
  Tap({200, 480}, {200, 480});
  EXPECT_EQ(behind->clicks, 1);
}

TEST_F(ButtonTest, ADisabledButtonStillCatchesThePointerButNeverClicks) {
  int clicks = 0;
  Button* b = MakeButton("b", 220, 430, &clicks);
  b->interactable = false;
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behind->downs, 0);
  b->Click();  // nor from code
  EXPECT_EQ(clicks, 0);
  // It shows it: the graphic is tinted with the disabled colour.
  EXPECT_EQ(b->gameObject().GetComponent<Image>()->DrawColor(), b->disabledColor);
}

TEST_F(ButtonTest, TheTopmostGraphicWinsAndNonTargetsLetThePressThrough) {
  int under = 0, over = 0;
  MakeButton("under", 100, 100, &under);
  // A label over the button does not catch the pointer; the press goes to the button below.
  GameObject* label = world.CreateObject("label", &canvas->gameObject());
  auto* lt = label->AddComponent<RectTransform>();
  lt->anchorMin = lt->anchorMax = lt->pivot = {0, 0};
  lt->anchoredPosition = {100, 100};
  lt->sizeDelta = {100, 100};
  label->AddComponent<UiText>()->SetText("Go");
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(under, 1);
  // A second canvas with a higher order covers the first.
  Canvas* top = world.CreateObject("top")->AddComponent<Canvas>();
  top->referenceResolution = {540, 960};
  top->sortingOrder = 5;
  GameObject* cover = world.CreateObject("cover", &top->gameObject());
  auto* ct = cover->AddComponent<RectTransform>();
  ct->anchorMin = ct->anchorMax = ct->pivot = {0, 0};
  ct->anchoredPosition = {100, 100};
  ct->sizeDelta = {100, 100};
  cover->AddComponent<Image>();
  cover->AddComponent<Button>()->onClick.AddListener([&] { ++over; });
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(CanvasInput::Shared().IsPointerOverControl(world));
}

TEST_F(ButtonTest, PressesGoUpToTheNearestHandler) {
  int downs = 0, clicks = 0;
  GameObject* card = Control("card", 100, 100);
  card->AddComponent<PointerDownTrigger>()->onPointerDown.AddListener([&] { ++downs; });
  card->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Control("icon", 0, 0, card);  // a child image filling the card catches the pointer
  world.input().InjectPointerDown({150, 150});
  Step();
  EXPECT_EQ(downs, 1);  // at the press, before any release
  EXPECT_TRUE(card->GetComponent<Button>()->IsPressed());
  world.input().InjectPointerUp({150, 150});
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(card->GetComponent<Button>()->IsPressed());
}

TEST_F(ButtonTest, AListenerMayDestroyItsOwnButton) {
  int clicks = 0;
  Button* b = MakeButton("b", 100, 100, &clicks);
  b->onClick.AddListener([this, b] { world.Destroy(&b->gameObject()); });
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world.Find("b"), nullptr);
  Tap({150, 150}, {150, 150});  // nothing left to press: the world gets it
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADragThatStartedOnAControlStaysAwayFromTheWorld) {
  int clicks = 0;
  MakeButton("b", 220, 430, &clicks);
  world.input().InjectPointerDown({270, 480});
  Step();
  world.input().InjectPointerMove({300, 700});
  Step();
  EXPECT_TRUE(world.input().PointerOverUi());
  world.input().InjectPointerUp({300, 700});
  Step();
  EXPECT_EQ(behind->downs, 0);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace qs
