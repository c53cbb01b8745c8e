#pragma once
// The background colour of the level mode: every few levels the main
// camera takes the next colour of a palette, cycling. Scenes that are not
// levels keep their own background. Each step is logged. One live instance,
// kept across scene loads.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"

namespace qs::game {

class ThemeManager : public Component {
 public:
  const char* TypeName() const override { return "ThemeManager"; }
  void ReadFields(FieldReader& f);
  static ThemeManager* Instance();

  int changeColorEveryNLevels = 3;  // consecutive levels that share one colour
  std::vector<Color> backgroundColors;

  Color GetColorForLevel(int levelNumber) const;
  void ApplyThemeToCamera();
  void OnSceneLoaded(const std::string& sceneName);

  // The colour as the log lines write it.
  static std::string ColorText(Color c);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int sceneLoadedToken_ = 0;
};

}  // namespace qs::game
