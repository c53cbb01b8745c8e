#pragma once
// A small build of code-made scenes for the level mode: a start-up scene
// "Loader", level scenes at chosen build indices and other scenes between
// them. Every scene has a camera; each may also carry the level systems (the
// manager, the theme, the fader with its counter, a sound manager), which
// keep their first copy across loads. Settings live in a fresh temporary
// folder and sounds go to a recording device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/audio/SoundManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/levels/ThemeManager.h"
#include "game/save/SaveManager.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    dir = std::filesystem::temp_directory_path() / ("quillsong-levels-" + std::to_string(::getpid()));
    game::SaveManager::FinishWrites();  // the save thread may still be writing into it
    std::filesystem::remove_all(dir);
    DataPaths p;
    p.data = dir;
    p.assets = QS_ASSETS_DIR;
    SetCurrentDataPaths(p);
    ReloadSettings();
    world.time().SetFixedStep(1.0f / 60);
    world.SetScreenSize({540, 960});
  }
  void TearDown() override {
    ReloadSettings();
    game::SaveManager::FinishWrites();  // the save thread may still be writing into it
    std::filesystem::remove_all(dir);
  }

  // The build list: scene names in build order, each made by BuildScene.
  void UseBuild(const std::vector<std::string>& names) {
    std::vector<SceneInfo> list;
    for (const std::string& n : names) {
      list.push_back({n, ""});
      world.RegisterSceneBuilder(n, [this, n](World&) { BuildScene(n); });
    }
    world.SetBuildList(list);
  }
  // "Loader", "Other", then levels 1..count.
  void UseLevels(int count) {
    std::vector<std::string> names{"Loader", "Other"};
    for (int i = 1; i <= count; ++i) names.push_back(LevelManager::LevelSceneName("Level_", i));
    UseBuild(names);
  }

  virtual void BuildScene(const std::string& name) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = sceneColor;
    GameObject* s = world.CreateObject("SoundManager");
    s->AddComponent<SoundManager>()->clipsFolder = "audio/sfx";
    if (withSystems) AddSystems();
    if (extraScene) extraScene(name);
  }

  void AddSystems() {
    GameObject* lmo = world.CreateObject("LevelManager");
    LevelManager* lm = lmo->AddComponent<LevelManager>();
    lm->uruchomWTrybieTestowym = testMode;
    if (withTheme) {
      ThemeManager* t = world.CreateObject("ThemeManager")->AddComponent<ThemeManager>();
      t->changeColorEveryNLevels = 3;
      t->backgroundColors = palette;
    }
    if (withFader) AddFader();
  }

  static Ref<UiText> AddText(World& w, GameObject* parent, const char* name, Vec2 pos, float alpha) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->anchoredPosition = pos;
    UiText* t = o->AddComponent<UiText>();
    t->color = Color{1, 1, 1, alpha};
    return t->RefTo<UiText>();
  }
  static Ref<Image> AddLine(World& w, GameObject* parent, const char* name, float alpha) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->sizeDelta = {300, 16};
    Image* i = o->AddComponent<Image>();
    i->color = Color{1, 1, 1, alpha};
    i->raycastTarget = false;
    return i->RefTo<Image>();
  }
  void AddFader() {
    GameObject* root = world.CreateObject("Fader");
    root->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* overlay = world.CreateObject("Overlay", root);
    overlay->AddComponent<RectTransform>()->Stretch();
    Image* img = overlay->AddComponent<Image>();
    img->raycastTarget = false;
    ScreenOverlayFader* f = root->AddComponent<ScreenOverlayFader>();
    f->overlaySprite = img->RefTo<Image>();
    f->currentLevelText = AddText(world, root, "Current", {0, 160}, 1);
    f->currentLevelText_Shadow = AddText(world, root, "CurrentShadow", {8, 152}, shadowAlpha);
    f->totalLevelsText = AddText(world, root, "Total", {0, -130}, 1);
    f->totalLevelsText_Shadow = AddText(world, root, "TotalShadow", {6, -136}, shadowAlpha);
    f->separatorLine = AddLine(world, root, "Line", 1);
    f->separatorLine_Shadow = AddLine(world, root, "LineShadow", shadowAlpha);
  }

  void Start(const std::string& scene) {
    ASSERT_TRUE(world.LoadSceneImmediate(scene));
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
  }
  void Seconds(float s) { Step(int(s * 60 + 0.5f)); }
  int Plays(const std::string& name) const {
    int n = 0;
    for (auto& e : audio.Events()) n += (e.kind == AudioEvent::Kind::OneShot && e.clip == name) ? 1 : 0;
    return n;
  }
  void SetProgress(int highest, int lastPlayed = 0) {
    Settings().SetInt(LevelManager::HighestLevelPrefsKey, highest);
    if (lastPlayed > 0) Settings().SetInt(LevelManager::LastPlayedLevelPrefsKey, lastPlayed);
    Settings().Save();
    ReloadSettings();
  }
  std::string CurrentText() const {
    ScreenOverlayFader* f = ScreenOverlayFader::Instance();
    UiText* t = f ? f->currentLevelText.get() : nullptr;
    return t ? t->text() : "";
  }

  std::filesystem::path dir;
  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice scope{&audio};
  World world;
  bool withSystems = true, withTheme = false, withFader = false, testMode = false;
  float shadowAlpha = 0.3f;
  Color sceneColor{0.1f, 0.2f, 0.3f, 1};
  std::vector<Color> palette;
  std::function<void(const std::string&)> extraScene;
};

}  // namespace qs::game::test
