#include "game/levels/LevelManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/save/SaveManager.h"

namespace qs::game {

namespace {

constexpr const char* kLoaderScene = "Loader";

// The file name of a build entry without folder and extension; code-built
// scenes have no file, so their name stands in.
std::string SceneFileStem(const SceneInfo& s) {
  if (s.path.empty()) return s.name;
  return std::filesystem::path(s.path).stem().string();
}

}  // namespace

LevelManager* LevelManager::Instance() { return SingleInstance<LevelManager>::Get(); }

void LevelManager::ReadFields(FieldReader& f) {
  f("levelScenePrefix", levelScenePrefix)("uruchomWTrybieTestowym", uruchomWTrybieTestowym);
}

bool LevelManager::IsInstance() const { return Instance() == this; }

std::string LevelManager::LevelSceneName(const std::string& prefix, int levelNumber) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", levelNumber);
  return prefix + digits;
}

int LevelManager::CurrentLevelNumber() const {
  if (currentLevelListIndex_ >= 0 && currentLevelListIndex_ < TotalLevelCount())
    return currentLevelListIndex_ + 1;
  return 1;
}

int LevelManager::GetLevelNumberFromBuildIndex(int buildIndex) const {
  for (size_t i = 0; i < levelBuildIndices_.size(); ++i)
    if (levelBuildIndices_[i] == buildIndex) return int(i) + 1;
  return -1;
}

void LevelManager::Awake() {
  if (!SingleInstance<LevelManager>::ClaimOrDestroyObject(*this)) return;
  world().DontDestroyOnLoad(&gameObject());
  PopulateLevelListFromBuildSettings();
  if (TotalLevelCount() > 0)
    LoadProgress();
  else
    highestLevelUnlocked_ = 1;
}

void LevelManager::OnDestroy() { SingleInstance<LevelManager>::Release(*this); }

void LevelManager::OnEnable() {
  if (!IsInstance() || sceneLoadedToken_) return;
  sceneLoadedToken_ = world().OnSceneLoaded([this](const std::string&) { OnSceneLoaded(); });
}

void LevelManager::OnDisable() {
  if (!sceneLoadedToken_) return;
  world().RemoveSceneCallback(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void LevelManager::PopulateLevelListFromBuildSettings() {
  levelBuildIndices_.clear();
  const auto& scenes = world().BuildList();
  for (size_t i = 0; i < scenes.size(); ++i)
    if (SceneFileStem(scenes[i]).starts_with(levelScenePrefix)) levelBuildIndices_.push_back(int(i));
  if (levelBuildIndices_.empty() && world().ActiveSceneName() == kLoaderScene)
    Log::Warning("LevelManager: Nie znaleziono scen z prefixem '" + levelScenePrefix + "' w Build Settings.");
}

void LevelManager::LoadProgress() {
  if (uruchomWTrybieTestowym) {
    highestLevelUnlocked_ = TotalLevelCount() > 0 ? TotalLevelCount() : 1;
    Log::Info("Postęp zignorowany (TRYB TESTOWY). Wszystkie " + std::to_string(highestLevelUnlocked_) +
              " poziomów odblokowane.");
    return;
  }
  highestLevelUnlocked_ = Settings().GetInt(HighestLevelPrefsKey, 1);
  Log::Info("Wczytano postęp (TRYB NORMALNY). Najwyższy odblokowany poziom: " +
            std::to_string(highestLevelUnlocked_));
}

void LevelManager::Start() {
  if (world().ActiveSceneName() == kLoaderScene) StartFromLoader();
}

void LevelManager::StartFromLoader() {
  if (TotalLevelCount() == 0) {
    Log::Warning("[LevelManager] Brak scen z prefixem '" + levelScenePrefix +
                 "'. Pomijam automatyczne ładowanie poziomu.");
    return;
  }
  const int n = uruchomWTrybieTestowym ? 1 : Settings().GetInt(LastPlayedLevelPrefsKey, 1);
  std::string name = LevelSceneName(levelScenePrefix, n);
  if (!IsLevelScene(name)) {
    // A level saved by an older build that this one no longer has.
    Log::Warning("[LevelManager] Poziom " + std::to_string(n) + " nie istnieje. Ładuję poziom 1.");
    name = LevelSceneName(levelScenePrefix, 1);
  }
  Log::Info(std::string("[LevelManager] Inicjalizacja gry. Tryb testowy: ") +
            (uruchomWTrybieTestowym ? "True" : "False") + ". Ładowanie sceny: " + name);
  world().LoadScene(name);
}

bool LevelManager::IsLevelScene(const std::string& sceneName) const {
  const auto& scenes = world().BuildList();
  for (int index : levelBuildIndices_)
    if (index < int(scenes.size()) && scenes[size_t(index)].name == sceneName) return true;
  return false;
}

void LevelManager::OnSceneLoaded() {
  // The way back from the endless game opens the start-up scene again: the
  // level mode starts over from the last played level, as on the first start.
  if (Started() && world().ActiveSceneName() == kLoaderScene) {
    StartFromLoader();
    return;
  }
  wonNextLevel_ = 0;
  const int number = GetLevelNumberFromBuildIndex(world().ActiveSceneBuildIndex());
  if (number < 0) return;
  if (!world().LastSceneProblem().empty()) {
    // A level file that cannot be read leaves an empty scene: no board, no
    // menu, no way on. The level mode goes back to level 1, and the stored
    // last level with it, so the next start and the next press of Levels do
    // not come back here.
    Log::Warning(
        "[LevelManager] Nie udało się wczytać poziomu " + std::to_string(number) + " (" +
        world().LastSceneProblem() + "). " +
        (number == 1 ? std::string("Brak poziomu, do którego można wrócić.") : "Wracam do poziomu 1."));
    currentLevelListIndex_ = 0;
    if (!uruchomWTrybieTestowym) {
      Settings().SetInt(LastPlayedLevelPrefsKey, 1);
      Settings().Save();
    }
    if (number != 1) LoadLevelByIndex(0);
    return;
  }
  currentLevelListIndex_ = number - 1;
  if (uruchomWTrybieTestowym) return;
  SettingsStore& s = Settings();
  s.SetInt(LastPlayedLevelPrefsKey, number);
  s.Save();
  Log::Info("[LevelManager] Zapisano ostatnio grany poziom: " + std::to_string(number));
}

void LevelManager::UnlockNextLevel(int next) {
  if (uruchomWTrybieTestowym || highestLevelUnlocked_ >= next) return;
  highestLevelUnlocked_ = next;
  SettingsStore& s = Settings();
  s.SetInt(HighestLevelPrefsKey, next);
  s.Save();
  Log::Info("Zapisano postęp. Najwyższy odblokowany poziom: " + std::to_string(next));
}

int LevelManager::NextLevelNumber() const {
  if (wonNextLevel_ > 0) return wonNextLevel_;
  const int total = TotalLevelCount();
  const int current = CurrentLevelNumber();
  if (current < total) return current + 1;
  // The last level was won: the first level still locked follows (the one
  // just won counts as open), or level 1 once none is.
  if (!uruchomWTrybieTestowym)
    for (int n = highestLevelUnlocked_ + 1; n <= total; ++n)
      if (n != current) return n;
  return 1;  // the series starts again
}

void LevelManager::RecordLevelWon() {
  if (TotalLevelCount() == 0 || wonNextLevel_ > 0) return;
  if (GetLevelNumberFromBuildIndex(world().ActiveSceneBuildIndex()) < 0) return;
  const int next = NextLevelNumber();
  wonNextLevel_ = next;
  UnlockNextLevel(next);
  // The won board must not come back as the run to resume.
  SaveManager::Delete();
  if (uruchomWTrybieTestowym) return;
  SettingsStore& s = Settings();
  s.SetInt(LastPlayedLevelPrefsKey, next);
  s.Save();
}

void LevelManager::LoadNextLevel() {
  if (TotalLevelCount() == 0) {
    Log::Warning("[LevelManager] Nie można załadować następnego poziomu. Brak scen z prefixem '" +
                 levelScenePrefix + "'.");
    return;
  }
  if (CurrentLevelNumber() >= TotalLevelCount() && highestLevelUnlocked_ < TotalLevelCount() &&
      !uruchomWTrybieTestowym && wonNextLevel_ == 0)
    Log::Info("Koniec odblokowanych poziomów.");
  // Past the last level with others still locked, the first locked level
  // follows: staying would leave the player on a covered screen.
  const int next = NextLevelNumber();
  UnlockNextLevel(next);
  LoadSpecificLevel(next);
}

void LevelManager::LoadSpecificLevel(int n) {
  if (TotalLevelCount() == 0) {
    Log::Warning("[LevelManager] Nie można załadować poziomu " + std::to_string(n) +
                 ". Brak scen z prefixem '" + levelScenePrefix + "'.");
    return;
  }
  if (n >= 1 && n <= TotalLevelCount()) LoadLevelByIndex(n - 1);
}

void LevelManager::ReloadCurrentLevel() {
  if (TotalLevelCount() == 0) {
    Log::Warning("[LevelManager] Nie można przeładować poziomu. Brak scen z prefixem '" + levelScenePrefix +
                 "'.");
    return;
  }
  const int index = currentLevelListIndex_;
  if (ScreenOverlayFader* fader = ScreenOverlayFader::Instance()) {
    Ref<LevelManager> self = RefTo<LevelManager>();
    fader->StartSimpleFadeAndLoad([self, index] {
      if (LevelManager* lm = self.get()) lm->LoadLevelByIndex(index);
    });
    return;
  }
  LoadLevelByIndex(index);
}

void LevelManager::RestartCurrentLevel() {
  if (TotalLevelCount() == 0) return;
  const int index = currentLevelListIndex_;
  // The restored run stays on disk while it is played (no exit may lose it),
  // so a reload alone would restore it again.
  const auto restart = [index](LevelManager& lm) {
    SaveManager::Delete();
    lm.LoadLevelByIndex(index);
  };
  if (ScreenOverlayFader* fader = ScreenOverlayFader::Instance()) {
    Ref<LevelManager> self = RefTo<LevelManager>();
    fader->StartSimpleFadeAndLoad([self, restart] {
      if (LevelManager* lm = self.get()) restart(*lm);
    });
    return;
  }
  restart(*this);
}

void LevelManager::LoadLevelByIndex(int i) {
  if (i < 0 || i >= TotalLevelCount()) return;
  world().LoadScene(levelBuildIndices_[size_t(i)]);
}

void LevelManager::ResetLevelProgress() {
  SettingsStore& s = Settings();
  s.DeleteKey(LastPlayedLevelPrefsKey);
  s.DeleteKey(HighestLevelPrefsKey);
  s.Save();
  Log::Warning("[LevelManager] Zapisany postęp poziomów został zresetowany.");
  LoadProgress();
  if (ScreenOverlayFader* fader = ScreenOverlayFader::Instance()) fader->RefreshNavButtons();
}

}  // namespace qs::game
