// Registers the game's component types with the engine's scene loader.
#include "engine/core/ComponentRegistry.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/EndlessAchievementController.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"
#include "game/board/TileCornerController.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/LetterPicker.h"
#include "game/words/WordSelector.h"

namespace qs::game {

void RegisterLevelComponents();
void RegisterSmallComponents();
void RegisterPointerComponents();
void RegisterStartupComponents();
void RegisterTutorialComponents();

void RegisterGameComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<GameManager>("GameManager");
  r.Register<Tile>("Tile");
  r.Register<TileCornerController>("TileCornerController");
  r.Register<ActivationIndicator>("ActivationIndicator");
  r.Register<SoundManager>("SoundManager");
  RegisterLetterPicker();
  RegisterCardComponents();
  RegisterBarManager();
  RegisterEndlessScoreManager();
  RegisterServiceComponents();
  RegisterSoundButton();
  RegisterEndlessUiComponents();
  RegisterLevelComponents();
  RegisterSmallComponents();
  RegisterPointerComponents();
  RegisterStartupComponents();
  RegisterTutorialComponents();
}

}  // namespace qs::game
