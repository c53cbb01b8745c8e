// The level menu, the end panel, the click punch and the menu's buttons.
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/board/GameManager.h"
#include "game/levels/AnimatedButton.h"
#include "game/levels/EndGamePanel.h"
#include "game/levels/LevelMenuButton.h"
#include "game/levels/UIManager.h"
#include "tests/game/LevelsFixture.h"

namespace qs::game::test {
namespace {

class Menu : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    UseLevels(3);
    extraScene = [this](const std::string&) { AddMenu(); };
  }
  GameObject* AddControl(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    RectTransform* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }
  void AddMenu() {
    GameObject* root = world.CreateObject("LevelUi");
    root->AddComponent<Canvas>()->sortingOrder = 20;
    GameObject* panel = AddControl("Panel", root, {0.5f, 1}, {0, -20}, {1000, 400});
    GameObject* inside = AddControl("Next", panel, {0.5f, 0.5f}, {300, 0}, {200, 150});
    inside->AddComponent<Button>();
    inside->AddComponent<LevelMenuButton>()->action = LevelMenuAction::NextLevel;
    GameObject* toggle = AddControl("Toggle", root, {1, 1}, {-20, -20}, {200, 100});
    toggle->AddComponent<Button>();
    toggle->AddComponent<AnimatedButton>();
    UIManager* ui = root->AddComponent<UIManager>();
    ui->menuPanel = panel->GetComponent<RectTransform>()->RefTo<RectTransform>();
    ui->menuToggleButton = toggle->GetComponent<Button>()->RefTo<Button>();
    ui->offScreenOffset = 440;
  }
  UIManager* Ui() { return UIManager::Instance(); }
  Vec2 CentreOf(const char* path) {
    GameObject* o = world.Find(path);
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Tap(Vec2 px) {
    world.input().InjectPointerMove(px);
    world.input().InjectPointerDown(px);
    Step();
    world.input().InjectPointerUp(px);
    Step();
  }
  void TapToggle() { Tap(CentreOf("Toggle")); }
};

TEST_F(Menu, TheToggleSlidesThePanelInAndOutAndASlideBlocksIt) {
  withSystems = false;
  Start("Level_01");
  ASSERT_TRUE(Ui());
  EXPECT_FALSE(Ui()->isMenuOpen);
  EXPECT_EQ(Ui()->menuPanel->anchoredPosition, (Vec2{0, 420})) << "the panel waits above the screen";
  TapToggle();
  EXPECT_TRUE(Ui()->isMenuOpen);
  EXPECT_TRUE(Ui()->IsSliding());
  Ui()->ToggleMenu();  // pressed again during the slide
  EXPECT_TRUE(Ui()->isMenuOpen) << "a slide in progress blocks the next toggle";
  Seconds(0.4f);
  EXPECT_EQ(Ui()->menuPanel->anchoredPosition, (Vec2{0, -20}));
  EXPECT_EQ(Ui()->toggleRect->anchoredPosition, (Vec2{-20, 420}));
  EXPECT_EQ(Plays("ButtonPressed"), 1);
  Ui()->ToggleMenu();
  Seconds(0.4f);
  EXPECT_FALSE(Ui()->isMenuOpen);
  EXPECT_EQ(Ui()->menuPanel->anchoredPosition, (Vec2{0, 420}));
  EXPECT_EQ(Plays("ButtonUp"), 2) << "the press during the slide still sounds";
}

TEST_F(Menu, EscapeAndTheSystemBackKeyOpenAndCloseTheMenu) {
  withSystems = false;
  Start("Level_01");
  for (const char* key : {"Escape", "AC Back"}) {
    SCOPED_TRACE(key);
    world.input().InjectKeyDown(key);
    Step();
    world.input().InjectKeyUp(key);
    EXPECT_TRUE(Ui()->isMenuOpen);
    Seconds(0.4f);
    world.input().InjectKeyDown(key);
    Step();
    world.input().InjectKeyUp(key);
    EXPECT_FALSE(Ui()->isMenuOpen);
    Seconds(0.4f);
  }
}

TEST_F(Menu, ATapOutsideClosesTheMenuAndATapOnItsButtonDoesNot) {
  withSystems = false;
  Start("Level_01");
  world.BeginCreationBatch();
  GameManager* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  world.EndCreationBatch();
  Step();
  Ui()->OpenMenu();
  EXPECT_TRUE(gm->IsExternalInputBlocked()) << "the board takes no presses under the open menu";
  Seconds(0.4f);
  Tap(CentreOf("Next"));
  Seconds(0.4f);
  EXPECT_TRUE(Ui()->isMenuOpen);
  Tap({270, 100});
  EXPECT_TRUE(gm->IsExternalInputBlocked()) << "the closing tap is not also a press on the board";
  Seconds(0.4f);
  EXPECT_FALSE(Ui()->isMenuOpen);
  EXPECT_FALSE(gm->IsExternalInputBlocked());
}

TEST_F(Menu, AFinishedRunOrABusyFaderKeepsTheMenuClosedButNeverOpen) {
  withFader = true;
  Start("Level_01");
  ASSERT_TRUE(ScreenOverlayFader::Instance()->IsTransitioning());
  Ui()->ToggleMenu();
  EXPECT_FALSE(Ui()->isMenuOpen) << "the opening fade is still running";
  Seconds(1);
  Ui()->ToggleMenu();
  Seconds(0.4f);
  ASSERT_TRUE(Ui()->isMenuOpen);

  // A level board without locked tiles is won at its first check.
  world.BeginCreationBatch();
  world.CreateObject("GameManager")->AddComponent<GameManager>()->endlessMode = false;
  world.EndCreationBatch();
  Step(3);
  ASSERT_TRUE(GameManager::Instance()->IsGameFinished());
  Ui()->ToggleMenu();
  Seconds(0.4f);
  EXPECT_FALSE(Ui()->isMenuOpen) << "an open menu can still be closed";
  Ui()->ToggleMenu();
  EXPECT_FALSE(Ui()->isMenuOpen);
}

TEST_F(Menu, TheNextButtonAsksTheFaderAndTheFaderClosesTheMenuBeforeTheLoad) {
  withFader = true;
  SetProgress(3);
  Start("Level_01");
  Seconds(1);
  Ui()->OpenMenu();
  Seconds(0.4f);
  Tap(CentreOf("Next"));
  Seconds(0.2f);
  EXPECT_EQ(ScreenOverlayFader::Instance()->CurrentDisplayLevel(), 2);
  EXPECT_TRUE(Ui()->LastCanGoNext());
  EXPECT_TRUE(Ui()->LastCanGoPrevious());
  const int handle = world.ActiveSceneHandle();
  Seconds(1.5f);
  EXPECT_NE(world.ActiveSceneHandle(), handle);
  EXPECT_EQ(world.ActiveSceneName(), "Level_02");
}

TEST_F(Menu, TheClickPunchSettlesBackAtRest) {
  withSystems = false;
  Start("Level_01");
  GameObject* toggle = world.Find("Toggle");
  AnimatedButton* a = toggle->GetComponent<AnimatedButton>();
  a->PlayClickAnimation();
  Step(5);
  EXPECT_NE(toggle->LocalScale().x, 1.0f);
  a->PlayClickAnimation();  // again before the first has settled
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(toggle->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(toggle->LocalScale().y, 1.0f);
}

class EndPanel : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    UseLevels(2);
    withSystems = false;
    extraScene = [this](const std::string&) {
      GameObject* root = world.CreateObject("EndPanel");
      GameObject* boardObj = world.CreateObject("Board", root);
      GameObject* header = world.CreateObject("Header", boardObj);
      header->AddComponent<TextLabel>();
      GameObject* play = world.CreateObject("Play", boardObj);
      play->AddComponent<LevelMenuButton>()->action = LevelMenuAction::PlayAgain;
      EndGamePanel* p = root->AddComponent<EndGamePanel>();
      p->board = boardObj->GetRef();
      p->headerText = header->GetComponent<TextLabel>()->RefTo<TextLabel>();
      p->playBtn = play->GetRef();
    };
  }
  EndGamePanel* Panel() { return world.FindObjectOfType<EndGamePanel>(true); }
};

TEST_F(EndPanel, ShowDropsTheBoardInOnceAndPlayAgainReloadsTheLevel) {
  Start("Level_01");
  EndGamePanel* p = Panel();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(p->board->LocalPosition(), p->hiddenPos);
  p->Show();
  p->Show();
  EXPECT_EQ(Plays("GameOver"), 1);
  EXPECT_EQ(p->headerText->text(), "Out of moves");
  EXPECT_TRUE(world.tweens().IsTweening(EndGamePanel::BTN_SWAY_ID));
  Seconds(0.5f);
  EXPECT_NEAR(p->board->LocalPosition().y, 0, 1e-4);

  const int handle = world.ActiveSceneHandle();
  p->playBtn->GetComponent<LevelMenuButton>()->OnPointerClick();
  EXPECT_FALSE(world.tweens().IsTweening(EndGamePanel::BTN_SWAY_ID));
  EXPECT_EQ(Plays("CardSelect"), 1);
  Step(5);
  EXPECT_EQ(world.ActiveSceneHandle(), handle) << "the click animation plays first";
  Seconds(0.2f);
  EXPECT_NE(world.ActiveSceneHandle(), handle);
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
}

}  // namespace
}  // namespace qs::game::test
