// The endless interface on the shipped scene, driven through the real input
// path: the menu toggle and the world buttons are pressed where they are on
// screen, the end screen comes with a loss, and play again restarts the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/GameManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/EndlessMenuAudioToggleButton.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::app {
namespace {

using game::EndlessWorldUiController;
using game::GameManager;

class EndlessUi : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    ASSERT_TRUE(game.Loaded());
    Steps(5);
    ui = EndlessWorldUiController::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->ToggleButton(), nullptr);
    ASSERT_NE(ui->MenuRoot(), nullptr);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) game.Step();
  }
  void Seconds(float s) { Steps(int(s * 60 + 0.5f)); }
  Vec2 At(const std::string& name) {
    std::string why;
    std::optional<Vec2> p = ObjectToScreen(game.world, name, why);
    EXPECT_TRUE(p) << why;
    return p.value_or(Vec2{});
  }
  // Press on the object, release one frame later (at an offset if asked).
  void Press(const std::string& name, Vec2 releaseOffset = {0, 0}) {
    const Vec2 p = At(name);
    game.world.input().InjectPointerMove(p);
    game.world.input().InjectPointerDown(p);
    game.Step();
    game.world.input().InjectPointerMove(p + releaseOffset);
    game.world.input().InjectPointerUp(p + releaseOffset);
    game.Step();
  }
  void ToggleMenu() {
    std::string why;
    std::optional<Vec2> p = MenuToggleToScreen(game.world, why);
    ASSERT_TRUE(p) << why;
    game.world.input().InjectPointerDown(*p);
    game.Step();
    game.world.input().InjectPointerUp(*p);
    game.Step();
  }
  float CameraY() { return ui->GameplayCamera()->gameObject().Position().y; }

  HeadlessGame game{QS_ASSETS_DIR, "Endless_new", 11, "quillsong-ui-" + std::to_string(::getpid())};
  EndlessWorldUiController* ui = nullptr;
};

TEST_F(EndlessUi, TheMenuSlidesTheCameraUpAndBlocksTheBoardUntilClosed) {
  GameManager* gm = GameManager::Instance();
  const float menuY = ui->MenuRoot()->Position().y;
  ToggleMenu();
  EXPECT_TRUE(ui->IsMenuOpen());
  EXPECT_TRUE(gm->IsExternalInputBlocked());
  Seconds(0.5f);
  EXPECT_NEAR(CameraY(), menuY, 1e-4);
  EXPECT_TRUE(ui->ToggleButton()->interactable);

  Press("BackButton");
  EXPECT_TRUE(ui->IsMenuOpen()) << "the action waits for the dip to be seen";
  Seconds(0.25f);
  EXPECT_FALSE(ui->IsMenuOpen());
  EXPECT_FALSE(gm->IsExternalInputBlocked());
  Seconds(0.5f);
  EXPECT_NEAR(CameraY(), ui->CameraGamePosition().y, 1e-4);
}

TEST_F(EndlessUi, ATapCountsWhereItWasReleasedWhenTheFingerMovesOnInTheSameFrame) {
  // A quick tap on the menu toggle, then the finger already on its way to a
  // card and pressing it, all between two frames (a slow frame on a phone,
  // or a mouse): the tap's release happened on the toggle.
  std::string why;
  const std::optional<Vec2> toggle = MenuToggleToScreen(game.world, why);
  ASSERT_TRUE(toggle) << why;
  const std::optional<Vec2> card = CardToScreen(game.world, 0);
  ASSERT_TRUE(card);
  Input& in = game.world.input();
  in.InjectPointerMove(*toggle);
  in.InjectPointerDown(*toggle);
  in.InjectPointerUp(*toggle);
  in.InjectPointerMove(*card);
  in.InjectPointerDown(*card);
  Steps(3);
  EXPECT_TRUE(ui->IsMenuOpen()) << "the release was taken where the finger went next";
  in.InjectPointerUp(*card);
  Steps(2);
}

TEST_F(EndlessUi, ALossDropsTheEndScreenInAndPlayAgainRestartsThroughTheShrink) {
  GameManager* gm = GameManager::Instance();
  ToggleMenu();  // a loss closes an open menu at once
  gm->LoseGame();
  Steps(2);
  ASSERT_TRUE(ui->IsGameOverVisible());
  EXPECT_FALSE(ui->IsMenuOpen());
  EXPECT_NEAR(CameraY(), ui->CameraGamePosition().y, 1e-4);
  EXPECT_FALSE(ui->ToggleButton()->interactable);
  EXPECT_TRUE(gm->IsExternalInputBlocked());
  EXPECT_FALSE(gm->AllowsTapRestart()) << "the end screen's button restarts, not a tap anywhere";
  EXPECT_EQ(ui->EndGameScoreText()->text(), "0");
  EXPECT_EQ(ui->EndGameScoreShadowText()->text(), "0");
  EXPECT_EQ(ui->EndGameScoreStatusText()->text(), "Score:");
  EXPECT_EQ(ui->EndGameScoreStatusShadowText()->text(), "Score:");
  const Vec3 shown = ui->EndScreenShownPosition();
  EXPECT_GT(ui->EndScreenRoot()->Position().y, shown.y + 10) << "waits above the board for its delay";
  // The heads-up row went behind the overlay as one: the BEST plate stays
  // under its own label, so the label does not vanish while the screen drops in.
  auto* bestPlate = game.world.Find("BestPlate")->GetComponent<RoundedRect>();
  auto* bestText = game.world.Find("BestText")->GetComponent<TextLabel>();
  EXPECT_LT(bestText->sortingOrder, 0);
  EXPECT_LT(bestPlate->sortingOrder, bestText->sortingOrder);

  // The toggle does nothing while the end screen is up.
  ToggleMenu();
  EXPECT_FALSE(ui->IsMenuOpen());

  Seconds(0.3f + 0.42f + 0.1f);
  const Vec3 p = ui->EndScreenRoot()->Position();
  EXPECT_NEAR(p.x, shown.x, 1e-3);
  EXPECT_NEAR(p.y, shown.y, 1e-3);
  EXPECT_TRUE(game.world.Find("EndGameHider")) << "the hider is shown";

  Press("PlayAgainButton");
  Seconds(0.21f);
  EXPECT_FALSE(ui->IsGameOverVisible());
  EXPECT_FALSE(gm->IsRestartWithShrinkInProgress()) << "the end screen rises first";
  Seconds(0.8f * 0.42f + 0.05f);
  EXPECT_TRUE(gm->IsRestartWithShrinkInProgress());
  Seconds(0.6f);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, gm) << "the scene was loaded again";
  EXPECT_FALSE(fresh->IsGameFinished());
  ASSERT_NE(EndlessWorldUiController::Instance(), nullptr);
  EXPECT_FALSE(EndlessWorldUiController::Instance()->IsGameOverVisible());
}

TEST_F(EndlessUi, ARunThatBrokeTheRecordSaysSo) {
  Settings().SetInt("Endless_HighScore", 2);
  Settings().Save();
  game.world.LoadScene("Endless_new");
  Steps(3);
  ui = EndlessWorldUiController::Instance();
  game::EndlessScoreManager* score = game::EndlessScoreManager::Instance();
  ASSERT_TRUE(ui && score);
  score->AddScore(3);
  Seconds(1);
  ASSERT_TRUE(score->DidCelebrateRecordThisRun());
  GameManager::Instance()->LoseGame();
  Steps(2);
  EXPECT_EQ(ui->EndGameScoreText()->text(), "3");
  EXPECT_EQ(ui->EndGameScoreStatusText()->text(), "New high score!");
  EXPECT_EQ(ui->EndGameScoreStatusShadowText()->text(), "New high score!");
}

TEST_F(EndlessUi, TheBackKeyLeavesTheTutorialThenWorksTheMenuButNeverTheEndScreen) {
  auto back = [&](const char* key) {
    game.world.input().InjectKeyDown(key);
    game.Step();
    game.world.input().InjectKeyUp(key);
    Seconds(0.5f);
  };
  back("Escape");
  EXPECT_TRUE(ui->IsMenuOpen());
  ui->HandleTutorialOpenPressed();
  Seconds(0.5f);
  ASSERT_TRUE(ui->IsTutorialVisible());
  back("AC Back");
  EXPECT_FALSE(ui->IsTutorialVisible()) << "the topmost panel goes first";
  EXPECT_TRUE(ui->IsMenuOpen());
  back("AC Back");
  EXPECT_FALSE(ui->IsMenuOpen());
  GameManager::Instance()->LoseGame();
  Steps(2);
  back("Escape");
  EXPECT_TRUE(ui->IsGameOverVisible());
  EXPECT_FALSE(ui->IsMenuOpen());
}

TEST_F(EndlessUi, OnlyThePickedThemeButtonWearsTheRing) {
  auto marked = [&] {
    std::vector<std::string> names;
    for (const auto& ref : ui->BackgroundColorButtons())
      if (GameObject* mark = EndlessWorldUiController::FindChildByName(&ref->gameObject(), "PickedMark"))
        if (mark->activeSelf()) names.push_back(ref->gameObject().name());
    return names;
  };
  EXPECT_TRUE(marked().empty()) << "no theme picked yet";
  ToggleMenu();
  Seconds(0.5f);
  for (const char* name : {"ThemeOcean", "ThemeNight", "ThemeInk"}) {
    Press(name);
    EXPECT_EQ(marked(), std::vector<std::string>{name});
  }
  game.world.LoadScene("Endless_new");
  Steps(3);
  ui = EndlessWorldUiController::Instance();
  EXPECT_EQ(marked(), std::vector<std::string>{"ThemeInk"}) << "the saved theme is marked at the next start";
}

TEST_F(EndlessUi, ANightThemeShowsItsOverlayAndComesBackOnTheNextStart) {
  ToggleMenu();
  Seconds(0.5f);
  Press("ThemeNight");
  EXPECT_TRUE(ui->IsNightModeEnabled());
  ASSERT_NE(ui->NightModeHiderObject(), nullptr);
  EXPECT_TRUE(ui->NightModeHiderObject()->activeSelf());
  for (const auto& img : ui->ToggleButtonImageCopies())
    EXPECT_NEAR(img->color.r, 0.8509804f, 1e-5) << "the toggle's image copies turn grey";
  const Color night = ui->GameplayCamera()->backgroundColor;
  EXPECT_EQ(Settings().GetInt("Endless_BackgroundColor_NIGHT"), 1);
  EXPECT_FLOAT_EQ(Settings().GetFloat("Endless_BackgroundColor_R", -1), night.r);

  game.world.LoadScene("Endless_new");
  Steps(3);
  ui = EndlessWorldUiController::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->IsNightModeEnabled());
  EXPECT_TRUE(ui->NightModeHiderObject()->activeSelf());
  EXPECT_EQ(ui->GameplayCamera()->backgroundColor, night);

  ToggleMenu();
  Seconds(0.5f);
  Press("ThemeOcean");
  EXPECT_FALSE(ui->IsNightModeEnabled());
  EXPECT_FALSE(ui->NightModeHiderObject()->activeSelf());
  for (const auto& img : ui->ToggleButtonImageCopies()) EXPECT_GT(img->color.r, 0.9f) << "day colours again";
}

TEST_F(EndlessUi, TheAudioSwitchTogglesOnlyForAReleaseNearItsPress) {
  ToggleMenu();
  Seconds(0.5f);
  GameObject* sw = game.world.Find("SoundButton");
  ASSERT_NE(sw, nullptr);
  auto* toggle = sw->GetComponent<game::EndlessMenuAudioToggleButton>();
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->IsEnabledBySettings());

  // Held, moved 25 pixels within the switch and let go: no click.
  Press("SoundButton", {25, 0});
  Steps(2);
  EXPECT_TRUE(toggle->IsEnabledBySettings());
  EXPECT_EQ(Settings().GetInt("SoundOn", 1), 1);

  Press("SoundButton", {24, 0});
  EXPECT_TRUE(toggle->HasQueuedChange()) << "the change waits one frame";
  game.Step();
  EXPECT_FALSE(toggle->IsEnabledBySettings());
  EXPECT_EQ(Settings().GetInt("SoundOn", 1), 0);
  EXPECT_EQ(Settings().GetInt("MusicOn", 1), 1) << "the music switch is its own";
}

TEST_F(EndlessUi, AutoplayPressesPlayAgainOnTheEndScreen) {
  Autoplay player(MakeScriptHooks(&game.platform), 3);
  GameManager* gm = GameManager::Instance();
  gm->LoseGame();
  for (int i = 0; i < 60 * 6 && GameManager::Instance() == gm; ++i) {
    player.BeforeFrame(game.world);
    game.Step();
  }
  EXPECT_NE(GameManager::Instance(), gm) << "a new run started";
  EXPECT_EQ(player.Restarts(), 1);
}

}  // namespace
}  // namespace qs::app
