#include "game/levels/ThemeManager.h"

#include <cstdio>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/levels/LevelManager.h"

namespace qs::game {

ThemeManager* ThemeManager::Instance() { return SingleInstance<ThemeManager>::Get(); }

void ThemeManager::ReadFields(FieldReader& f) {
  f("changeColorEveryNLevels", changeColorEveryNLevels)("backgroundColors", backgroundColors);
}

std::string ThemeManager::ColorText(Color c) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", double(c.r), double(c.g), double(c.b),
                double(c.a));
  return buf;
}

void ThemeManager::Awake() {
  if (!SingleInstance<ThemeManager>::ClaimOrDestroyObject(*this)) return;
  world().DontDestroyOnLoad(&gameObject());
  if (changeColorEveryNLevels <= 0) changeColorEveryNLevels = 1;
  if (backgroundColors.empty()) {
    Log::Error(
        "!!! [ThemeManager] UWAGA: Lista kolorów (backgroundColors) jest PUSTA! Nie będzie można zmienić "
        "tła.");
    SetEnabled(false);
  }
}

void ThemeManager::OnDestroy() { SingleInstance<ThemeManager>::Release(*this); }

void ThemeManager::OnEnable() {
  if (Instance() != this || sceneLoadedToken_) return;
  sceneLoadedToken_ = world().OnSceneLoaded([this](const std::string& name) { OnSceneLoaded(name); });
}

void ThemeManager::OnDisable() {
  if (!sceneLoadedToken_) return;
  world().RemoveSceneCallback(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void ThemeManager::OnSceneLoaded(const std::string& sceneName) {
  Log::Debug("--- [ThemeManager] ZDARZENIE: OnSceneLoaded. Załadowano scenę '" + sceneName +
             "'. Uruchamiam zmianę motywu. ---");
  ApplyThemeToCamera();
}

void ThemeManager::ApplyThemeToCamera() {
  Log::Debug("[ThemeManager.ApplyThemeToCamera] Rozpoczynam próbę ustawienia koloru kamery.");
  Camera* cam = world().MainCamera();
  if (!cam) {
    Log::Error("!!! [ThemeManager.ApplyThemeToCamera] NIE ZNALEZIONO KAMERY!");
    return;
  }
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    Log::Error("!!! [ThemeManager.ApplyThemeToCamera] NIE ZNALEZIONO LEVEL MANAGERA!");
    return;
  }
  const int buildIndex = world().ActiveSceneBuildIndex();
  Log::Debug("[ThemeManager.ApplyThemeToCamera] BuildIndex załadowanej sceny '" + world().ActiveSceneName() +
             "' to: " + std::to_string(buildIndex));
  const int level = lm->GetLevelNumberFromBuildIndex(buildIndex);
  Log::Debug("[ThemeManager.ApplyThemeToCamera] Pobrany numer poziomu z LevelManager dla buildIndex " +
             std::to_string(buildIndex) + ": " + std::to_string(level));
  if (level == -1) {
    Log::Debug("[ThemeManager.ApplyThemeToCamera] Scena nie jest poziomem. Przerywam zmianę koloru.");
    return;
  }
  const Color c = GetColorForLevel(level);
  Log::Debug("[ThemeManager.ApplyThemeToCamera] USTAWIAM KOLOR TŁA KAMERY '" + cam->gameObject().name() +
             "' NA: " + ColorText(c));
  cam->backgroundColor = c;
}

Color ThemeManager::GetColorForLevel(int levelNumber) const {
  Log::Debug("[ThemeManager.GetColorForLevel] Otrzymano prośbę o kolor dla poziomu: " +
             std::to_string(levelNumber));
  if (backgroundColors.empty()) {
    Log::Warning("[ThemeManager.GetColorForLevel] Lista kolorów jest pusta. Zwracam domyślny szary.");
    return {0.5f, 0.5f, 0.5f, 1};
  }
  const int group = changeColorEveryNLevels > 0 ? changeColorEveryNLevels : 1;
  // C++ division truncates toward zero and the remainder takes the dividend's
  // sign: level 0 still lands on colour 0, negative levels fall outside.
  const int colorGroupIndex = (levelNumber - 1) / group;
  Log::Debug("[ThemeManager.GetColorForLevel] Obliczenia: (levelNumber(" + std::to_string(levelNumber) +
             ") - 1) / changeColorEveryNLevels(" + std::to_string(group) + ") = colorGroupIndex(" +
             std::to_string(colorGroupIndex) + ")");
  const int count = int(backgroundColors.size());
  const int colorIndex = colorGroupIndex % count;
  Log::Debug("[ThemeManager.GetColorForLevel] Obliczenia: colorGroupIndex(" +
             std::to_string(colorGroupIndex) + ") % backgroundColors.Count(" + std::to_string(count) +
             ") = finalny colorIndex(" + std::to_string(colorIndex) + ")");
  if (colorIndex >= 0 && colorIndex < count) {
    const Color c = backgroundColors[size_t(colorIndex)];
    Log::Debug("[ThemeManager.GetColorForLevel] Zwracam kolor z indeksu " + std::to_string(colorIndex) +
               ": " + ColorText(c));
    return c;
  }
  Log::Error(
      "!!! [ThemeManager.GetColorForLevel] BŁĄD KRYTYCZNY: Obliczony indeks (" + std::to_string(colorIndex) +
      ") jest poza zakresem listy kolorów (rozmiar: " + std::to_string(count) + "). Zwracam czerwony.");
  return {1, 0, 0, 1};
}

}  // namespace qs::game
