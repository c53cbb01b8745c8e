// The rules of the endless interface on a small fixture scene: the state
// table and the toggle's guard, the end screen's label names, the theme keys
// in the settings store, the buttons' press rules and the legacy buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiSceneTest.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/ui/EndlessMenuAudioToggleButton.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {
namespace {

namespace fs = std::filesystem;
using Ui = EndlessWorldUiController;

class EndlessUiRules : public UiSceneTest {
 protected:
  // The fixture scene, with extra objects from `edit` before it awakes.
  void Load(std::function<void(World&)> edit = {}) {
    ASSERT_TRUE(LoadFixture("UiFixture", "EndlessUi.json", std::move(edit)));
    ui = Ui::Instance();
    ASSERT_NE(ui, nullptr);
  }
  int Plays(const std::string& name) {
    int n = 0;
    for (auto& e : audio.Events()) n += (e.kind == AudioEvent::Kind::OneShot && e.clip == name) ? 1 : 0;
    return n;
  }
  void AddSoundManager(World& w) {
    auto* s = w.CreateObject("Sound")->AddComponent<SoundManager>();
    s->clipsFolder = "audio/sfx";
  }
  // Press and release at a world point through the camera.
  void ClickWorld(Vec3 p, Vec2 releaseOffset = {0, 0}) {
    const Vec2 px = world.MainCamera()->WorldToScreenPoint(p);
    world.input().InjectPointerMove(px);
    world.input().InjectPointerDown(px);
    Step();
    world.input().InjectPointerMove(px + releaseOffset);
    world.input().InjectPointerUp(px + releaseOffset);
    Step();
  }
  // The first object of that name, inactive ones included.
  GameObject* Obj(const std::string& name) {
    for (const auto& o : world.Objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  void OpenMenuAndSettle() {
    ui->OpenMenu();
    Step(30);
  }

  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice scope{&audio};
  Ui* ui = nullptr;
};

TEST(EndlessUiNames, EndScreenLabelNameRules) {
  struct Case {
    const char* name;
    bool primary, shadowWord, scoreShadow, status, statusShadow;
  } cases[] = {
      {"EndlessScoreText", true, false, false, false, false},
      {"Score Text", true, false, false, false, false},
      {"SCORE", true, false, false, false, false},
      {"ScoreShadow", false, true, true, false, false},
      {"Endless Score Text Shadow", false, true, true, false, false},
      {"MyShadowThing", false, true, false, false, false},
      {"HighscoreText", false, false, false, true, false},
      {"hiScore text", false, false, false, true, false},
      {"HighscoreTextShadow", false, true, false, false, true},
      {"HiscoreTextShadow", false, true, false, false, true},
      {"Scores", false, false, false, false, false},
      {"", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ui::IsPrimaryEndGameScoreName(c.name), c.primary);
    EXPECT_EQ(Ui::IsScoreShadowName(c.name), c.shadowWord);
    EXPECT_EQ(Ui::IsShadowEndGameScoreName(c.name), c.scoreShadow);
    EXPECT_EQ(Ui::IsPrimaryEndGameScoreStatusName(c.name), c.status);
    EXPECT_EQ(Ui::IsShadowEndGameScoreStatusName(c.name), c.statusShadow);
  }
}

TEST_F(EndlessUiRules, TheEndScreenFindsItsLabelsByName) {
  Load();
  EXPECT_EQ(ui->EndGameScoreText()->gameObject().name(), "EndlessScoreText");
  EXPECT_EQ(ui->EndGameScoreShadowText()->gameObject().name(), "Score Text Shadow");
  EXPECT_EQ(ui->EndGameScoreStatusText()->gameObject().name(), "HighscoreText");
  EXPECT_EQ(ui->EndGameScoreStatusShadowText()->gameObject().name(), "HighscoreTextShadow");
}

TEST_F(EndlessUiRules, AnOnlyMarkedShadowLabelIsTheScoreAndASiblingStatusWins) {
  // An end screen of its own: one marked label named like a shadow, and two
  // status labels of which the one beside the score label is inactive.
  const std::string text = R"({"objects": [
    {"name": "EndScreen", "components": [{"type": "EndlessWorldUiController"}], "children": [
      {"name": "Other", "children": [{"name": "HighscoreText", "components": [{"type": "TextLabel"}]}]},
      {"name": "Group", "children": [
        {"name": "ScoreShadow", "components": [{"type": "TextLabel"}, {"type": "EndlessEndGameScoreTextRef"}]},
        {"name": "HighscoreText", "active": false, "components": [{"type": "TextLabel"}]}]}]}]})";
  world.RegisterSceneBuilder("Labels", [text](World& w) { SceneLoader::LoadSceneText(w, text, "labels"); });
  ASSERT_TRUE(world.LoadSceneImmediate("Labels"));
  ui = Ui::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->EndGameScoreText(), nullptr);
  EXPECT_EQ(ui->EndGameScoreText()->gameObject().name(), "ScoreShadow");
  EXPECT_EQ(ui->EndGameScoreShadowText(), nullptr) << "the only shadow-named label is the score itself";
  ASSERT_NE(ui->EndGameScoreStatusText(), nullptr);
  EXPECT_EQ(ui->EndGameScoreStatusText()->gameObject().parent()->name(), "Group");
}

TEST_F(EndlessUiRules, ShowGameOverOnceAndPlayAgainOnlyWhileShown) {
  Load();
  ui->HandlePlayAgainPressed();  // not shown: nothing
  EXPECT_FALSE(ui->IsGameOverVisible());
  EXPECT_EQ(ui->EndScreenRoot()->Position(), ui->EndScreenEditPosition());

  const Vec3 statusRest = ui->EndGameScoreStatusText()->gameObject().LocalEulerAngles();
  ui->endGameScoreStatusDefaultText = "  ";
  ui->ShowGameOver(1234567);
  ui->ShowGameOver(5);
  EXPECT_EQ(ui->EndGameScoreText()->text(), "1234567") << "the first score stays, written without separators";
  EXPECT_EQ(ui->EndGameScoreStatusText()->text(), "Score:") << "a blank setting falls back to the literal";
  EXPECT_NE(ui->EndGameScoreStatusText()->gameObject().LocalEulerAngles(), statusRest) << "the status rocks";
  // The heads-up texts go behind the overlay.
  EXPECT_EQ(world.Find("HudScore")->GetComponent<TextLabel>()->sortingOrder, -20);
  EXPECT_FLOAT_EQ(world.Find("HudScore")->LocalPosition().z, -0.9f);
  EXPECT_EQ(world.Find("HudSymbol")->GetComponent<Sprite>()->sortingOrder, -24);

  // Play again before the reveal: the reveal never comes.
  ui->HandlePlayAgainPressed();
  Step(60);
  EXPECT_FALSE(world.Find("Hider")) << "the hider never showed";
  EXPECT_EQ(ui->EndGameScoreStatusText()->gameObject().LocalEulerAngles(), statusRest);
}

TEST_F(EndlessUiRules, WithoutSwayTheStatusLineStandsStill) {
  Load();
  ui->endGameScoreStatusSwayAngle = 0;
  const Vec3 rest = ui->EndGameScoreStatusText()->gameObject().LocalEulerAngles();
  ui->ShowGameOver(0);
  Step(30);
  EXPECT_EQ(ui->EndGameScoreText()->text(), "0");
  EXPECT_EQ(ui->EndGameScoreStatusText()->gameObject().LocalEulerAngles(), rest);
}

TEST_F(EndlessUiRules, OpeningTheMenuParksTheEndScreenAndTheCameraMovesOnlyUp) {
  Load();
  ui->EndScreenRoot()->SetPosition({5, 5, -2});
  Obj("Hider")->SetActive(true);
  ui->OpenMenu();
  EXPECT_EQ(ui->EndScreenRoot()->Position(), ui->EndScreenEditPosition());
  EXPECT_FALSE(world.Find("Hider"));
  Step(30);
  const Vec3 cam = ui->GameplayCamera()->gameObject().Position();
  EXPECT_EQ(cam, (Vec3{0, 20, -10}));
  ui->HandleBackPressed();
  Step(30);
  EXPECT_EQ(ui->GameplayCamera()->gameObject().Position(), (Vec3{0, 0, -10}));
  ui->HandleBackPressed();  // closed: nothing
  EXPECT_FALSE(ui->IsMenuOpen());
}

TEST_F(EndlessUiRules, TheToggleIsIgnoredWhileTheRunIsFinishedAndTheMenuClosed) {
  Load([this](World& w) {
    AddSoundManager(w);
    // A level board with no locked tile is won at its first check: finished, no end screen.
    w.CreateObject("GameManager")->AddComponent<GameManager>()->endlessMode = false;
  });
  Step(5);
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm && gm->IsGameFinished());
  ui->OnToggleButtonPointerDown();
  ui->OnTogglePressed();
  EXPECT_FALSE(ui->IsMenuOpen());
  EXPECT_EQ(Plays("ButtonPressed") + Plays("ButtonUp"), 0) << "no sound either";

  ui->OpenMenu();
  ui->OnTogglePressed();
  EXPECT_FALSE(ui->IsMenuOpen()) << "an open menu still closes";
  EXPECT_EQ(Plays("ButtonUp"), 1);
}

TEST_F(EndlessUiRules, ThemeKeysInTheSettingsStore) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, float>> floats;
    int night;  // -1: no night key
    bool loads;
    Color color;
    bool isNight;
  } cases[] = {
      {"all keys",
       {{"_R", 0.1f}, {"_G", 0.2f}, {"_B", 0.3f}, {"_A", 0.5f}},
       1,
       true,
       {0.1f, 0.2f, 0.3f, 0.5f},
       true},
      {"no alpha, no night",
       {{"_R", 0.1f}, {"_G", 0.2f}, {"_B", 0.3f}},
       -1,
       true,
       {0.1f, 0.2f, 0.3f, 1},
       false},
      {"night 2 is day", {{"_R", 0.1f}, {"_G", 0.2f}, {"_B", 0.3f}}, 2, true, {0.1f, 0.2f, 0.3f, 1}, false},
      {"blue missing", {{"_R", 0.1f}, {"_G", 0.2f}}, 1, false, {0, 0, 0, 1}, false},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings().DeleteAll();
    for (auto& [suffix, v] : c.floats)
      Settings().SetFloat(std::string("Endless_BackgroundColor") + suffix, v);
    if (c.night >= 0) Settings().SetInt("Endless_BackgroundColor_NIGHT", c.night);
    Color got;
    bool night = true;
    EXPECT_EQ(ui->TryLoadSavedBackgroundTheme(got, night), c.loads);
    EXPECT_EQ(got, c.color);
    EXPECT_EQ(night, c.isNight);
  }
  // An empty prefix writes the default keys.
  Settings().DeleteAll();
  ui->backgroundColorPrefsKey = "";
  ui->HandleBackgroundColorPicked({0.4f, 0.5f, 0.6f, 1}, true);
  EXPECT_FLOAT_EQ(Settings().GetFloat("Endless_BackgroundColor_G", -1), 0.5f);
  EXPECT_EQ(Settings().GetInt("Endless_BackgroundColor_NIGHT", -1), 1);
  EXPECT_EQ(ui->GameplayCamera()->backgroundColor, (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(world.Find("HudSymbol")->GetComponent<Sprite>()->color, (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(world.Find("HudBest")->GetComponent<TextLabel>()->color, (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_TRUE(world.Find("HiderNightMode")) << "the overlay shows";
  EXPECT_EQ(world.Find("HiderNightMode")->GetComponent<RoundedRect>()->sortingOrder, 5000);
}

TEST_F(EndlessUiRules, WithNothingSavedTheSceneKeepsItsColoursAndOverlay) {
  Load();
  EXPECT_EQ(ui->GameplayCamera()->backgroundColor, (Color{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1}));
  EXPECT_FALSE(world.Find("HiderNightMode"));
  EXPECT_FALSE(ui->IsNightModeEnabled());
}

TEST_F(EndlessUiRules, ImageCopiesAreNamedImageCopyInAnyCaseAndKeepTheirDayColour) {
  Load();
  const auto& copies = ui->ToggleButtonImageCopies();
  ASSERT_EQ(copies.size(), 2u) << "\"ImageCopy2\" is not one";
  const Color day0 = copies[0]->color, day1 = copies[1]->color;
  ui->HandleBackgroundColorPicked({0, 0, 0, 1}, true);
  EXPECT_NEAR(copies[0]->color.g, 0.8509804f, 1e-6);
  ui->CacheToggleButtonImageCopies();  // again while grey: the day colours are kept
  ui->HandleBackgroundColorPicked({1, 1, 1, 1}, false);
  EXPECT_EQ(copies[0]->color, day0);
  EXPECT_EQ(copies[1]->color, day1);
}

TEST_F(EndlessUiRules, WhichMenuActionsMayBePressedInWhichState) {
  Load();
  auto* b = world.CreateObject("B")->AddComponent<EndlessMenuActionButton>();
  const ButtonAction all[] = {
      ButtonAction::None,         ButtonAction::OpenUrl,       ButtonAction::OpenTutorial,
      ButtonAction::PlayTutorial, ButtonAction::CloseTutorial, ButtonAction::ShowLeaderboard,
      ButtonAction::Quit,         ButtonAction::Restart,       ButtonAction(42)};
  auto row = [&] {
    std::string s;
    for (ButtonAction a : all) {
      b->action = a;
      s += b->CanPress() ? '1' : '0';
    }
    return s;
  };
  EXPECT_EQ(row(), "000000000") << "menu closed";
  ui->OpenMenu();
  EXPECT_EQ(row(), "111001110") << "menu open: all but the tutorial's own and unknown values";
  ui->ShowGameOver(3);
  EXPECT_EQ(row(), "000000000") << "end screen";
}

TEST_F(EndlessUiRules, TwoClicksOnRestartRestartOnceAfterTheMenuCloses) {
  int loads = 0;
  world.OnSceneLoaded([&loads](const std::string&) { ++loads; });
  Load([](World& w) { w.CreateObject("GameManager")->AddComponent<GameManager>(); });
  loads = 0;
  GameObject* r = Obj("RestartButton");
  Restart* restart = r->GetComponent<Restart>();
  EXPECT_FALSE(r->activeInHierarchy()) << "the closed menu is switched off";
  OpenMenuAndSettle();
  EXPECT_EQ(restart->PressTarget()->name(), "look") << "only direct children are press targets";
  ClickWorld(r->Position());
  ClickWorld(r->Position());
  Step(15);
  EXPECT_TRUE(restart->RestartInProgress());
  EXPECT_FALSE(ui->IsMenuOpen());
  ClickWorld(r->Position());  // the menu is closing: ignored anyway
  Step(60 + 30);
  EXPECT_EQ(loads, 1);
}

TEST_F(EndlessUiRules, AudioSwitchRulesWithAndWithoutASoundManager) {
  Settings().SetInt("SoundOn", 0);
  Load();
  auto* music = Obj("MusicButton")->GetComponent<EndlessMenuAudioToggleButton>();
  auto* sound = Obj("SoundButton")->GetComponent<EndlessMenuAudioToggleButton>();
  EXPECT_FALSE(music->IsEnabledBySettings())
      << "no manager: music reads SoundOn when MusicOn was never written";
  EXPECT_EQ(sound->Icon()->LocalPosition().x, 0.5f - 1) << "off: the icon moves left";
  EXPECT_FLOAT_EQ(sound->Slider()->end.x, 0.1f);

  OpenMenuAndSettle();
  ClickWorld(world.Find("SoundButton")->Position());
  EXPECT_EQ(Settings().GetInt("SoundOn", -1), 0) << "the change comes one frame later";
  Step();
  EXPECT_EQ(Settings().GetInt("SoundOn", -1), 1);
  Step(20);
  EXPECT_FLOAT_EQ(sound->Slider()->end.x, 1);
}

TEST_F(EndlessUiRules, TheSoundSwitchIsSilentUntilSoundComesOn) {
  Load([this](World& w) { AddSoundManager(w); });
  OpenMenuAndSettle();
  const Vec3 at = world.Find("SoundButton")->Position();
  ClickWorld(at);
  Step(2);
  EXPECT_FALSE(SoundManager::I()->GetIsSfxOn());
  EXPECT_EQ(Plays("ButtonPressed") + Plays("ButtonUp"), 0) << "switching off is silent";
  ClickWorld(at);
  EXPECT_EQ(Plays("ButtonUp"), 0);
  Step();
  EXPECT_TRUE(SoundManager::I()->GetIsSfxOn());
  EXPECT_EQ(Plays("ButtonUp"), 1) << "heard once sound is on";
  EXPECT_EQ(Plays("ButtonPressed"), 0);

  ClickWorld(world.Find("MusicButton")->Position());
  EXPECT_EQ(Plays("ButtonPressed"), 1) << "the music switch clicks like a button";
  Step();
  EXPECT_FALSE(SoundManager::I()->GetIsMusicOn());
}

TEST_F(EndlessUiRules, LegacyButtonsAreObjectsWithoutAButtonComponent) {
  Load();
  std::vector<std::string> names;
  for (const auto& b : ui->LegacyMenuButtons()) names.push_back(b.Root->name());
  // Theme buttons and the action button handle themselves; "Quit" has no
  // collider, so the quit sign is none even though "QuitButton" has one.
  EXPECT_EQ(names, (std::vector<std::string>{"LegacyDot", "Fullscreen"}));
  EXPECT_EQ(ui->LegacyMenuButtons()[0].TopLook->name(), "look");

  OpenMenuAndSettle();
  // A click on the dot inside the registered object counts for it, on the press.
  const Vec2 px = world.MainCamera()->WorldToScreenPoint(world.Find("LegacyDot")->Position());
  world.input().InjectPointerMove(px);
  world.input().InjectPointerDown(px);
  Step();
  EXPECT_TRUE(ui->IsNightModeEnabled());
  world.input().InjectPointerUp(px + Vec2{300, 0});
  Step();

  const Vec3 fs = world.Find("Fullscreen")->Position();
  ClickWorld(fs);
  EXPECT_TRUE(platform.Fullscreen());
  ClickWorld(fs);
  EXPECT_FALSE(platform.Fullscreen());
}

TEST_F(EndlessUiRules, TheSoundButtonSwitchesBothAndShowsItByColour) {
  Image *parent = nullptr, *child = nullptr;
  Sound* button = nullptr;
  Load([&](World& w) {
    AddSoundManager(w);
    GameObject* o = w.CreateObject("SoundToggle");
    parent = o->AddComponent<Image>();
    child = w.CreateObject("Icon", o)->AddComponent<Image>();
    button = o->AddComponent<Sound>();
    button->parentImage = parent->RefTo<Image>();
    button->childImage = child->RefTo<Image>();
    button->childColorOff = {0.2f, 0.2f, 0.2f, 1};
    o->AddComponent<Button>();
  });
  Step();
  EXPECT_TRUE(button->IsSoundOn());
  EXPECT_EQ(child->color, Color::White());
  SoundManager::I()->SetMusicEnabled(false);
  button->ToggleSound();  // one of the two off: both on
  EXPECT_TRUE(SoundManager::I()->GetIsSoundOn());
  EXPECT_TRUE(button->IsSoundOn()) << "the button shows what the manager has";
  button->gameObject().GetComponent<Button>()->Click();
  EXPECT_FALSE(SoundManager::I()->GetIsSfxOn());
  EXPECT_FALSE(SoundManager::I()->GetIsMusicOn());
  EXPECT_EQ(child->color, (Color{0.2f, 0.2f, 0.2f, 1}));
}

// A browser tab cannot be closed by its page: there the quit buttons are
// hidden, and a quit that still comes (an old scene's sign) saves and keeps
// the game running instead of stopping its loop.
TEST_F(EndlessUiRules, QuitIsOfferedOnlyWhereTheGameCanClose) {
  // The browser first: a quit once asked for stays asked for.
  for (const PlatformKind kind : {PlatformKind::Web, PlatformKind::Desktop}) {
    SCOPED_TRACE(kind == PlatformKind::Web ? "web" : "desktop");
    platform.SetKind(kind);
    const bool offered = kind != PlatformKind::Web;
    Load([](World& w) {
      GameObject* b = w.CreateObject("QuitAction", w.Find("Menu"));
      b->SetLocalPosition({0, -8, 0});
      b->AddComponent<BoxCollider>();
      b->AddComponent<EndlessMenuActionButton>()->action = ButtonAction::Quit;
    });
    OpenMenuAndSettle();
    EXPECT_EQ(Obj("QuitAction")->activeSelf(), offered);
    EXPECT_EQ(Obj("QuitButton")->activeSelf(), offered);
    Ui::QuitApplication();
    EXPECT_EQ(world.QuitRequested(), offered);
    if (!offered) {
      Step(3);
      EXPECT_FALSE(world.QuitRequested());
    }
  }
}

TEST_F(EndlessUiRules, TheLevelsButtonLoadsTheLoaderOnlyWhenTheBuildHasIt) {
  int loaderLoads = 0;
  world.RegisterSceneBuilder("Loader", [&loaderLoads](World&) { ++loaderLoads; });
  Load([](World& w) {
    GameObject* b = w.CreateObject("LevelsButton", w.Find("Menu"));
    b->SetLocalPosition({0, -8, 0});
    b->AddComponent<BoxCollider>();
    b->AddComponent<EndlessMenuSceneButton>();
  });
  world.SetBuildList({{"UiFixture", ""}});  // a build without the level mode
  OpenMenuAndSettle();
  const Vec3 at = world.Find("LevelsButton")->Position();
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    ClickWorld(at);
    Step(15);
  }
  EXPECT_EQ(loaderLoads, 0);
  EXPECT_EQ(log.Count("[EndlessUi] The build has no scene \"Loader\"; the button does nothing."), 1u)
      << "one line, however often it is pressed";

  world.SetBuildList({{"UiFixture", ""}, {"Loader", ""}});
  ClickWorld(at);
  Step(15);
  EXPECT_EQ(loaderLoads, 1);
}

TEST_F(EndlessUiRules, ASecondControllerRemovesOnlyItself) {
  Load([](World& w) { w.CreateObject("Second")->AddComponent<Ui>(); });
  EXPECT_TRUE(world.Find("Second")) << "its object stays";
  EXPECT_EQ(world.Find("Second")->GetComponent<Ui>(), nullptr);
  EXPECT_EQ(Ui::Instance()->gameObject().name(), "EndScreen");
}

}  // namespace
}  // namespace qs::game::test
