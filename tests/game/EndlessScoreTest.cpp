// The endless score keeper in a small scene (a board controller, the bar,
// the sound manager over a recording device, optional heads-up objects):
// when a record is celebrated, that the best score reaches the settings file
// at once, the labels it creates under the bar, the plate that widens with
// the number, the restart count-down and the restored state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/EndlessRefs.h"

namespace qs::game {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kDefaultKey = "Endless_HighScore";

struct SceneSetup {
  std::optional<int> storedHighScore;  // nothing: a first-ever run
  std::string prefsKey = kDefaultKey;
  bool withBar = true;
  // Heads-up objects authored in the scene (found through markers).
  bool sceneScoreLabel = false;
  bool sceneHighScoreLabel = false;
  std::string highScoreBaselineText;  // what the scene's high-score label shows before the first frame
  bool plate = false;                 // with its shadow plate
  bool symbol = false;
  bool keepLeftEdgeFixed = false;
};

class ScoreScene {
 public:
  // dataDir: reuse a folder to play a second run on the same device.
  explicit ScoreScene(const SceneSetup& s, const std::string& dataDir = "") : audio_(QS_ASSETS_DIR) {
    RegisterEngineComponents();
    world.time().SetFixedStep(kDt);
    if (dataDir.empty()) {
      std::string pattern = (fs::temp_directory_path() / "qs-score-XXXXXX").string();
      data = mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
    } else {
      data = dataDir;
    }
    SetCurrentDataPaths({data, QS_ASSETS_DIR});
    ReloadSettings();
    if (s.storedHighScore) {
      Settings().SetInt(s.prefsKey, *s.storedHighScore);
      Settings().Save();
    }

    world.BeginCreationBatch();
    // The keeper comes first so that it is the scene's one instance whatever
    // the board controller does about a missing keeper.
    keeper = world.CreateObject("EndlessScoreManager")->AddComponent<EndlessScoreManager>();
    keeper->highScorePrefsKey = s.prefsKey;
    keeper->keepHiscoreLeftEdgeFixed = s.keepLeftEdgeFixed;
    GameManager* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->endlessMode = true;
    if (s.withBar) {
      barObj = world.CreateObject("Bar");
      barObj->SetLocalPosition({-2, 6, 0});
      for (int i = 0; i < 3; ++i) {
        GameObject* seg = world.CreateObject("Segment" + std::to_string(i), barObj);
        seg->SetLocalPosition({0.6f * float(i), 0, 0});
        seg->AddComponent<RoundedRect>()->thickness = 0.05f;
      }
      barObj->AddComponent<BarManager>();
    }
    GameObject* sm = world.CreateObject("SoundManager");
    sm->AddComponent<SoundManager>()->clipsFolder = "audio/sfx";

    GameObject* hud = world.CreateObject("Hud");
    hud->SetLocalPosition({3, 8, 0});
    if (s.sceneScoreLabel) {
      GameObject* o = world.CreateObject("HudScore", hud);
      o->AddComponent<TextLabel>()->style.fontSize = 2;
      o->AddComponent<EndlessHudScoreTextRef>();
    }
    if (s.sceneHighScoreLabel) {
      GameObject* o = world.CreateObject("HudHighScore", hud);
      o->SetLocalPosition({0.1f, 1, 0});
      auto* l = o->AddComponent<TextLabel>();
      l->style.fontSize = 1;
      l->SetText(s.highScoreBaselineText);
      o->AddComponent<EndlessHudHighScoreTextRef>();
      GameObject* sh = world.CreateObject("HudHighScoreShadow", hud);
      sh->SetLocalPosition({0.15f, 0.95f, 0});
      keeper->highScoreShadowText = sh->AddComponent<TextLabel>()->RefTo<TextLabel>();
    }
    if (s.plate) {
      GameObject* o = world.CreateObject("HudPlate", hud);
      o->SetLocalPosition({0.2f, 1, 0.1f});
      auto* r = o->AddComponent<RoundedRect>();
      r->width = 1.5f;
      o->AddComponent<EndlessHudHighScoreBackgroundRef>();
      GameObject* sh = world.CreateObject("HudPlateShadow", hud);
      auto* sr = sh->AddComponent<RoundedRect>();
      sr->width = 1.5f;
      keeper->highScoreBackgroundShadowRect = sr->RefTo<RoundedRect>();
    }
    if (s.symbol) {
      GameObject* o = world.CreateObject("HudStar", hud);
      o->SetLocalPosition({-1, 1.2f, -0.3f});
      o->AddComponent<Sprite>()->size = {0.5f, 0.5f};
      keeper->highScoreSymbol = o->GetRef();
    }
    world.EndCreationBatch();
    Step();
  }
  ~ScoreScene() {
    // Leave the process on a fresh store for whoever runs next.
    SetCurrentDataPaths({fs::temp_directory_path() / "qs-score-none", QS_ASSETS_DIR});
    ReloadSettings();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(std::ceil(s / kDt)) + 1); }
  void StepTo(float seconds) { Step(int(std::lround(seconds / kDt))); }

  // What another process would read from the settings file once the saves
  // made so far are written (they are written on the settings writer's thread).
  std::optional<int> StoredOnDisk(const std::string& key) const {
    EXPECT_TRUE(FlushSettings());
    SettingsStore disk{fs::path(data)};
    if (!disk.HasKey(key)) return std::nullopt;
    return disk.GetInt(key);
  }
  int RecordSounds() const {
    int n = 0;
    for (const std::string& name : audio_.OneShotNames()) n += name == "RecordBreak" ? 1 : 0;
    return n;
  }
  std::string ScoreShown() const { return keeper->scoreText ? keeper->scoreText->text() : "<none>"; }
  std::string HighScoreShown() const {
    return keeper->highScoreText ? keeper->highScoreText->text() : "<none>";
  }
  GameObject* Hud(std::string_view name) const { return world.Find(name); }

  NullAudioDevice audio_;
  ScopedAudioDevice audioScope_{&audio_};
  World world;
  std::string data;
  EndlessScoreManager* keeper = nullptr;
  GameObject* barObj = nullptr;
};

// ---------------------------------------------------------------------------
// Records

struct RecordCase {
  const char* name;
  std::optional<int> stored;
  std::vector<int> amounts;
  std::vector<int> storedAfterEach;  // nothing stored is written -1
  int recordSounds;                  // over the whole run
  int soundAtStep;                   // the step after which the one sound had played (-1: none)
  std::string key = kDefaultKey;
};

TEST(EndlessScoreRecord, CelebratedOnceAndOnlyWithAStoredBestToBeat) {
  const std::vector<RecordCase> cases = {
      {"first run: every point is stored, nothing is celebrated", std::nullopt, {1, 1, 1}, {1, 2, 3}, 0, -1},
      {"a stored 0 is no best to beat", 0, {1, 1}, {1, 2}, 0, -1},
      {"reaching the best is not beating it", 10, {5, 4, 1}, {10, 10, 10}, 0, -1},
      {"the point past the best is celebrated", 10, {5, 5, 1}, {10, 10, 11}, 1, 2},
      {"beaten, then raised again silently", 10, {11, 1, 1, 3}, {11, 12, 13, 16}, 1, 0},
      {"nothing and less than nothing count for nothing", 2, {0, -5, 3, -1, 0}, {2, 2, 3, 3, 3}, 1, 2},
      {"the key name is a setting", 4, {5}, {5}, 1, 0, "Custom_Best"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.storedHighScore = c.stored;
    s.prefsKey = c.key;
    ScoreScene scene(s);
    EndlessScoreManager& k = *scene.keeper;
    EXPECT_EQ(k.CanCelebrateRecordThisRun(), c.stored.value_or(0) > 0);

    int expectedScore = 0;
    for (size_t i = 0; i < c.amounts.size(); ++i) {
      k.AddScore(c.amounts[i]);
      expectedScore += std::max(0, c.amounts[i]);
      EXPECT_EQ(k.CurrentScore(), expectedScore) << "step " << i;
      // On disk at once, not at the next save of someone else.
      EXPECT_EQ(scene.StoredOnDisk(c.key).value_or(-1), c.storedAfterEach[i]) << "step " << i;
      EXPECT_EQ(k.HighScore(), std::max(c.storedAfterEach[i], 0)) << "step " << i;
      if (c.soundAtStep >= 0) {
        EXPECT_EQ(scene.RecordSounds(), int(i) >= c.soundAtStep ? 1 : 0) << "step " << i;
      }
    }
    EXPECT_EQ(scene.RecordSounds(), c.recordSounds);
    EXPECT_EQ(k.DidCelebrateRecordThisRun(), c.recordSounds > 0);
    EXPECT_EQ(k.DidBeatHighScoreThisRun(), c.recordSounds > 0);
    if (c.key != kDefaultKey) {
      EXPECT_FALSE(scene.StoredOnDisk(kDefaultKey));
    }
  }
}

TEST(EndlessScoreRecord, NextRunCelebratesBeatingTheBestTheFirstRunStored) {
  std::string data;
  {
    ScoreScene first(SceneSetup{});
    data = first.data;
    for (int i = 0; i < 3; ++i) first.keeper->AddScore(1);
    EXPECT_EQ(first.RecordSounds(), 0);
  }
  ScoreScene second(SceneSetup{}, data);
  EndlessScoreManager& k = *second.keeper;
  EXPECT_EQ(k.HighScore(), 3);
  EXPECT_TRUE(k.CanCelebrateRecordThisRun());
  for (int i = 0; i < 3; ++i) k.AddScore(1);
  EXPECT_EQ(second.RecordSounds(), 0);
  k.AddScore(1);
  EXPECT_EQ(second.RecordSounds(), 1);
  EXPECT_TRUE(k.DidBeatHighScoreThisRun());
}

TEST(EndlessScoreRecord, ZoomPulsesThePlateAndReturnsItToRest) {
  SceneSetup s;
  s.storedHighScore = 1;
  s.sceneHighScoreLabel = true;
  s.plate = true;
  ScoreScene scene(s);
  GameObject* plate = scene.Hud("HudPlate");
  plate->SetLocalScale({2, 2, 2});  // its resting scale was taken when the keeper found it
  scene.keeper->AddScore(2);
  ASSERT_TRUE(scene.keeper->IsRecordZoomPlaying());
  EXPECT_FLOAT_EQ(plate->LocalScale().x, 1);  // back to rest before the first pulse
  scene.StepTo(0.4f);
  EXPECT_NEAR(plate->LocalScale().x, 1.2f, 1e-3f);
  scene.StepTo(0.4f);
  EXPECT_NEAR(plate->LocalScale().x, 1.0f, 1e-3f);
  scene.StepTo(0.4f);
  EXPECT_NEAR(plate->LocalScale().x, 1.2f, 1e-3f);
  scene.Wait(1.2f);  // three pulses take 2.4 s
  EXPECT_FALSE(scene.keeper->IsRecordZoomPlaying());
  EXPECT_FLOAT_EQ(plate->LocalScale().x, 1);
}

TEST(EndlessScoreRecord, PulseTargetOrKeeperDyingMidPulse) {
  struct Case {
    const char* name;
    bool killTarget;
  };
  for (const Case c : {Case{"the plate dies: the pulse is dropped", true},
                       Case{"the keeper dies: the plate is put back to rest", false}}) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.storedHighScore = 1;
    s.sceneHighScoreLabel = true;
    s.plate = true;
    ScoreScene scene(s);
    GameObject* plate = scene.Hud("HudPlate");
    scene.keeper->AddScore(2);
    scene.StepTo(0.3f);
    ASSERT_GT(plate->LocalScale().x, 1.05f);
    scene.world.Destroy(c.killTarget ? plate : &scene.keeper->gameObject());
    scene.Step();
    if (!c.killTarget) {
      EXPECT_FLOAT_EQ(plate->LocalScale().x, 1);
    }
    scene.Wait(3);
    EXPECT_EQ(scene.world.tweens().ActiveCount(), 0);
  }
}

TEST(EndlessScoreRecord, RestoredFlagsDecideTheCelebration) {
  struct Case {
    const char* name;
    bool didCelebrate, canCelebrate;
    int sounds;
  };
  for (const Case c : {Case{"already celebrated before the app was closed", true, true, 0},
                       Case{"the run began without a stored best", false, false, 0},
                       Case{"not yet celebrated", false, true, 1}}) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.storedHighScore = 20;
    ScoreScene scene(s);
    scene.keeper->RestoreState(20, c.didCelebrate, c.canCelebrate);
    EXPECT_EQ(scene.ScoreShown(), "20");
    scene.keeper->AddScore(1);
    EXPECT_EQ(scene.RecordSounds(), c.sounds);
    EXPECT_EQ(scene.StoredOnDisk(kDefaultKey), 21);
    EXPECT_EQ(scene.keeper->DidBeatHighScoreThisRun(), c.didCelebrate || c.sounds > 0);
  }
}

TEST(EndlessScoreRecord, ASecondKeeperRemovesItself) {
  ScoreScene scene(SceneSetup{});
  GameObject* extra = scene.world.CreateObject("Extra");
  extra->AddComponent<EndlessScoreManager>();
  scene.Step();
  EXPECT_EQ(EndlessScoreManager::Instance(), scene.keeper);
  EXPECT_EQ(scene.world.Find("Extra"), nullptr);
}

// ---------------------------------------------------------------------------
// Labels

TEST(EndlessScoreLabels, CreatedUnderTheBarWhenTheSceneHasNone) {
  struct Case {
    const char* name;
    bool bar, sceneScoreLabel;
    bool createsScore, createsHighScore;
  };
  const std::vector<Case> cases = {
      {"no labels: both created", true, false, true, true},
      {"the scene's score label is used", true, true, false, true},
      {"no bar: nothing to hang them on", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.storedHighScore = 7;
    s.withBar = c.bar;
    s.sceneScoreLabel = c.sceneScoreLabel;
    ScoreScene scene(s);
    EndlessScoreManager& k = *scene.keeper;

    GameObject* created = scene.world.Find("EndlessScoreText");
    EXPECT_EQ(created != nullptr, c.createsScore);
    if (created) {
      EXPECT_EQ(created->parent(), scene.barObj);
      EXPECT_EQ(created->LocalPosition(), (Vec3{0, 0.95f, -0.05f}));
      auto* l = created->GetComponent<TextLabel>();
      EXPECT_EQ(l, k.scoreText.get());
      EXPECT_FLOAT_EQ(l->style.fontSize, 10);
      EXPECT_EQ(l->sortingOrder, 10);
      EXPECT_EQ(l->style.hAlign, HAlign::Center);
    }
    if (c.sceneScoreLabel) {
      EXPECT_EQ(k.scoreText.get(), scene.Hud("HudScore")->GetComponent<TextLabel>());
    }

    GameObject* createdHigh = scene.world.Find("EndlessHighScoreText");
    EXPECT_EQ(createdHigh != nullptr, c.createsHighScore);
    if (createdHigh) {
      EXPECT_EQ(createdHigh->parent(), scene.barObj);
      EXPECT_EQ(createdHigh->LocalPosition(), (Vec3{0, 1.55f, -0.05f}));
      EXPECT_FLOAT_EQ(createdHigh->GetComponent<TextLabel>()->style.fontSize, 4);
    }

    k.AddScore(1);
    EXPECT_EQ(k.CurrentScore(), 1);
    if (k.scoreText) {
      EXPECT_EQ(scene.ScoreShown(), "1");
    }
    if (k.highScoreText) {
      EXPECT_EQ(scene.HighScoreShown(), "* 7");
    }
    k.AddScore(7);
    EXPECT_EQ(scene.StoredOnDisk(kDefaultKey), 8);  // counted and stored, shown or not
    if (k.highScoreText) {
      EXPECT_EQ(scene.HighScoreShown(), "* 8");
    }
  }
}

TEST(EndlessScoreLabels, SymbolReplacesThePrefixAndSitsLeftOfTheNumber) {
  for (bool symbol : {false, true}) {
    SCOPED_TRACE(symbol ? "with a symbol" : "without a symbol");
    SceneSetup s;
    s.storedHighScore = 42;
    s.sceneHighScoreLabel = true;
    s.symbol = symbol;
    ScoreScene scene(s);
    EXPECT_EQ(scene.HighScoreShown(), symbol ? "42" : "* 42");
    if (!symbol) continue;
    GameObject* star = scene.Hud("HudStar");
    const Rect text = scene.keeper->highScoreText->Bounds();
    EXPECT_NEAR(star->Position().x, text.x - 0.04f - 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(star->Position().y, 9.2f);  // y and z stay where the scene put them
    EXPECT_FLOAT_EQ(star->Position().z, -0.3f);
  }
}

// ---------------------------------------------------------------------------
// The plate behind the high score

TEST(EndlessScorePlate, WidensPerCharacterBeyondTheBaseline) {
  struct Case {
    const char* name;
    std::string baselineText;
    bool symbol;
    int stored;
    int pointsToScore;
    bool keepLeft;
    float grown;  // width added to the scene's 1.5
  };
  const std::vector<Case> cases = {
      {"one character grows to four", "0", true, 1234, 0, false, 0.66f},
      {"the same with the left edge held", "0", true, 1234, 0, true, 0.66f},
      {"the prefix counts as characters", "* 0", false, 99999, 0, false, 0.88f},
      {"as wide as the baseline: no growth", "* 0", false, 5, 0, false, 0},
      {"never narrower than the scene made it", "1000", true, 7, 0, false, 0},
      {"an empty baseline counts as one character", "", true, 12, 0, false, 0.22f},
      {"grows in play when the best gains a digit", "99", true, 99, 100, true, 0.22f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.storedHighScore = c.stored;
    s.sceneHighScoreLabel = true;
    s.highScoreBaselineText = c.baselineText;
    s.plate = true;
    s.symbol = c.symbol;
    s.keepLeftEdgeFixed = c.keepLeft;
    ScoreScene scene(s);
    for (int i = 0; i < c.pointsToScore; ++i) scene.keeper->AddScore(1);

    const RoundedRect* plate = scene.Hud("HudPlate")->GetComponent<RoundedRect>();
    EXPECT_NEAR(plate->width, 1.5f + c.grown, 1e-5f);
    EXPECT_NEAR(scene.Hud("HudPlateShadow")->GetComponent<RoundedRect>()->width, 1.5f + c.grown, 1e-5f);
    const float shift = c.keepLeft ? c.grown / 2 : 0;
    EXPECT_NEAR(scene.Hud("HudPlate")->LocalPosition().x, 0.2f + shift, 1e-5f);
    EXPECT_NEAR(scene.Hud("HudHighScore")->LocalPosition().x, 0.1f + shift, 1e-5f);
    EXPECT_NEAR(scene.Hud("HudHighScoreShadow")->LocalPosition().x, 0.15f + shift, 1e-5f);
  }
}

TEST(EndlessScorePlate, RestoreTakesTheBaselineFromWhatIsShown) {
  SceneSetup s;
  s.storedHighScore = 5;
  s.sceneHighScoreLabel = true;
  s.highScoreBaselineText = "5";
  s.plate = true;
  s.symbol = true;
  ScoreScene scene(s);
  RoundedRect* plate = scene.Hud("HudPlate")->GetComponent<RoundedRect>();
  scene.keeper->highScoreText->SetText("123");
  plate->width = 2;
  scene.keeper->RestoreState(3, false, true);
  // "5" (one character) is shown against a plate of 2 taken with "123" (three).
  EXPECT_EQ(scene.keeper->BaseHiscoreCharCount(), 3);
  EXPECT_NEAR(plate->width, 2, 1e-5f);
  for (int i = 0; i < 997; ++i) scene.keeper->AddScore(1);  // 1000: one character more
  EXPECT_NEAR(plate->width, 2.22f, 1e-5f);
}

// ---------------------------------------------------------------------------
// Restart count-down

TEST(EndlessScoreReset, CountsDownAndDipsTheLabels) {
  SceneSetup s;
  s.storedHighScore = 30;
  ScoreScene scene(s);
  EndlessScoreManager& k = *scene.keeper;
  GameObject& label = k.scoreText->gameObject();
  k.RestoreState(25, false, true);
  ASSERT_TRUE(k.AnimateScoreResetForRestart(1));
  EXPECT_EQ(k.CurrentScore(), 0);
  EXPECT_EQ(scene.ScoreShown(), "25");
  scene.StepTo(0.45f);
  EXPECT_NEAR(label.LocalScale().x, 0.9f, 1e-3f);
  const int mid = std::stoi(scene.ScoreShown());
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 25);
  scene.StepTo(0.25f);
  EXPECT_NEAR(label.LocalScale().x, 1.04f, 1e-3f);
  scene.Wait(0.3f);
  EXPECT_EQ(scene.ScoreShown(), "0");
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1);
  EXPECT_FALSE(k.IsResetAnimating());
  EXPECT_FALSE(k.AnimateScoreResetForRestart(1));  // nothing left to count down
  EXPECT_EQ(scene.StoredOnDisk(kDefaultKey), 30);  // the best is not touched
}

TEST(EndlessScoreReset, APointDuringTheCountDownStopsIt) {
  ScoreScene scene(SceneSetup{});
  EndlessScoreManager& k = *scene.keeper;
  GameObject& label = k.scoreText->gameObject();
  k.RestoreState(10, false, false);
  k.AnimateScoreResetForRestart(1);
  scene.StepTo(0.3f);
  ASSERT_LT(label.LocalScale().x, 0.99f);
  k.AddScore(1);
  EXPECT_FALSE(k.IsResetAnimating());
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1);
  scene.Wait(1.5f);
  EXPECT_EQ(scene.ScoreShown(), "1");  // the stopped count-down does not write over it
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1);
}

TEST(EndlessScoreReset, WithoutLabelsOnlyTheScoreIsCleared) {
  SceneSetup s;
  s.withBar = false;
  ScoreScene scene(s);
  scene.keeper->AddScore(4);
  EXPECT_FALSE(scene.keeper->AnimateScoreResetForRestart(1));
  EXPECT_EQ(scene.keeper->CurrentScore(), 0);
}

}  // namespace
}  // namespace qs::game
