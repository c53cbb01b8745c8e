// The spare-card pile: its looks for each count, its exits, the click that
// toggles tile activation and the pulse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/board/GameManager.h"
#include "game/words/CardStack.h"

namespace qs::game {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr Color kTop{1, 0, 0, 1}, kMiddle{0, 1, 0, 1}, kThird{0, 0, 1, 1}, kShadow{0.1f, 0.1f, 0.1f, 0.5f};

TemplateRef CardLook() {
  std::ifstream in(std::string(QS_FIXTURES_DIR) + "/cards/cardlook.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return SceneLoader::TemplateFromText("TestCardLook", ss.str());
}

class CardPile : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    world.time().SetFixedStep(kDt);
    world.BeginCreationBatch();
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->SetLocalPosition({0, 0, -10});
    cam = camObj->AddComponent<Camera>();
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* o = world.CreateObject("Pile");
    o->SetLocalPosition({2, 3, 0});
    o->AddComponent<BoxCollider2D>()->size = {1.5f, 1.5f};
    pile = o->AddComponent<CardStack>();
    pile->cardLookTemplate = CardLook();
    pile->topCardColor = kTop;
    pile->middleCardColor = kMiddle;
    pile->thirdCardColor = kThird;
    pile->shadowCardColor = kShadow;
    counter = world.CreateObject("Count", o)->AddComponent<TextLabel>();
    pile->counterText = counter->RefTo<TextLabel>();
    world.EndCreationBatch();
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(std::ceil(s / kDt)) + 1); }
  void SetCount(int n) {
    while (pile->CardCount() < n) pile->AddCard();
    while (pile->CardCount() > n) pile->TryConsumeOne();
  }
  void Tap() {
    const Vec2 px = cam->WorldToScreenPoint(pile->gameObject().Position());
    world.input().InjectPointerDown(px);
    Step();
    world.input().InjectPointerUp(px);
    Step();
  }
  static Color Tint(GameObject& card) { return card.GetComponent<Sprite>()->GetColor(); }

  World world;
  Camera* cam = nullptr;
  GameManager* gm = nullptr;
  CardStack* pile = nullptr;
  TextLabel* counter = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CardPile, EachCountShowsTheShadowUpToThreeTintedLevelsAndTheCount) {
  struct Case {
    int count;
    std::array<std::optional<Color>, 3> levels;  // tints of levels 1..3, none: no card
  };
  for (const Case& c : {Case{1, {kTop, std::nullopt, std::nullopt}}, Case{2, {kMiddle, kTop, std::nullopt}},
                        Case{3, {kThird, kMiddle, kTop}}, Case{5, {kThird, kMiddle, kTop}}}) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    SetCount(c.count);
    Wait(pile->tweenTime);
    ASSERT_TRUE(pile->visual[0]);
    EXPECT_EQ(Tint(*pile->visual[0]), kShadow);
    ExpectNear(pile->visual[0]->LocalPosition(), {0, 0, 0});
    int top = 0;
    for (int l = 1; l <= 3; ++l) {
      SCOPED_TRACE("level " + std::to_string(l));
      GameObject* card = pile->visual[size_t(l)].get();
      ASSERT_EQ(card != nullptr, c.levels[size_t(l - 1)].has_value());
      if (!card) continue;
      top = l;
      EXPECT_EQ(Tint(*card), *c.levels[size_t(l - 1)]);
      ExpectNear(card->LocalPosition(), pile->cardOffsetStep * float(l));
      ExpectNear(card->LocalScale(), {1, 1, 1});
    }
    EXPECT_EQ(counter->text(), std::to_string(c.count));
    EXPECT_EQ(counter->GetColor().a, 1);
    ExpectNear(counter->gameObject().LocalPosition(),
               pile->cardOffsetStep * float(top) + pile->topTextOffset);
    const std::optional<Vec3> topPos = pile->GetTopCardWorldPos();
    ASSERT_TRUE(topPos);
    ExpectNear(*topPos, pile->visual[size_t(top)]->Position());
  }
}

TEST_F(CardPile, LevelsThatGoSinkAndFadeOutWhileTheNewTopIsRetinted) {
  SetCount(3);
  Wait(pile->tweenTime);
  Ref<GameObject> second = pile->visual[2], third = pile->visual[3];
  const float y2 = second->LocalPosition().y, y3 = third->LocalPosition().y;

  SetCount(1);
  EXPECT_FALSE(pile->visual[2]);
  EXPECT_FALSE(pile->visual[3]);
  Step(int(pile->tweenTime / kDt) - 2);
  ASSERT_TRUE(second && third) << "still on their way out";
  EXPECT_LT(second->GetComponent<Sprite>()->GetColor().a, 0.3f);
  EXPECT_LT(second->LocalPosition().y, y2 - 0.15f) << "sinking by 0.2";
  EXPECT_LT(third->LocalPosition().y, y3 - 0.15f) << "sinking by 0.2";
  Wait(2 * kDt);
  EXPECT_FALSE(second);
  EXPECT_FALSE(third);
  EXPECT_EQ(Tint(*pile->visual[1]), kTop);
  EXPECT_EQ(counter->text(), "1");
}

TEST_F(CardPile, AnEmptyPileShowsNothingAndCannotBeConsumed) {
  EXPECT_FALSE(pile->TryConsumeOne());
  EXPECT_EQ(pile->CardCount(), 0);
  for (auto& v : pile->visual) EXPECT_FALSE(v);
  EXPECT_EQ(counter->text(), "0");
  EXPECT_EQ(counter->GetColor().a, 0);
  ExpectNear(counter->gameObject().LocalPosition(), pile->topTextOffset);
  EXPECT_FALSE(pile->GetTopCardWorldPos());

  pile->AddCard();
  Wait(pile->tweenTime);
  Ref<GameObject> shadow = pile->visual[0];
  EXPECT_TRUE(pile->TryConsumeOne());
  EXPECT_FALSE(pile->TryConsumeOne());
  Wait(pile->tweenTime);
  EXPECT_FALSE(shadow) << "the last card takes the shadow with it";
  EXPECT_EQ(counter->GetColor().a, 0);
}

TEST_F(CardPile, AClickTogglesTileActivationOnlyWithSpareCards) {
  Tap();
  EXPECT_FALSE(gm->IsInActivationMode()) << "an empty pile does nothing";
  SetCount(2);
  Tap();
  EXPECT_TRUE(gm->IsInActivationMode());
  Tap();
  EXPECT_FALSE(gm->IsInActivationMode());
}

TEST_F(CardPile, ASecondPulseDoesNotRestartTheRunningOne) {
  pile->StartPulse();
  Step(6);
  const float grown = pile->gameObject().LocalScale().x;
  ASSERT_GT(grown, 1.01f);
  pile->StartPulse();
  Step();
  EXPECT_GT(pile->gameObject().LocalScale().x, grown) << "it went on growing";
  pile->StopPulse();
  EXPECT_EQ(pile->gameObject().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(world.tweens().IsTweening(CardStack::PULSE_ID));
  Step(3);
  EXPECT_EQ(pile->gameObject().LocalScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace qs::game
