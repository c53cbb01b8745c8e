// Registers the level mode's component types with the scene loader.
#include "engine/core/ComponentRegistry.h"
#include "game/levels/AnimatedButton.h"
#include "game/levels/EndGamePanel.h"
#include "game/levels/EndGamePanelOpener.h"
#include "game/levels/GameInitializer.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelMenuButton.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/levels/ThemeManager.h"
#include "game/levels/UIManager.h"

namespace qs::game {

void RegisterLevelComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<LevelManager>("LevelManager");
  r.Register<GameInitializer>("GameInitializer");
  r.Register<ThemeManager>("ThemeManager");
  r.Register<ScreenOverlayFader>("ScreenOverlayFader");
  r.Register<UIManager>("UIManager");
  r.Register<EndGamePanel>("EndGamePanel");
  r.Register<EndGamePanelOpener>("EndGamePanelOpener");
  r.Register<AnimatedButton>("AnimatedButton");
  r.Register<LevelMenuButton>("LevelMenuButton");
}

}  // namespace qs::game
