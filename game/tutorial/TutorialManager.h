#pragma once
// The first level's pointing tutorial: a finger points at a word card, then
// shows the drawing gesture on the board until a word is placed, then points
// at the locked tile to activate. It only watches the board and the card
// queue and never blocks input. A failed stroke hides the gesture for a while
// so the player can try again without it. It ends for good once the tile it
// points at has been activated (or is gone). All positions come from marker
// objects in the scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace qs {
class Sprite;
class World;
}  // namespace qs

namespace qs::game {

class ActivationIndicator;

enum class TutorialState : int32_t {
  Idle = 0,
  ShowingCard = 1,
  ShowingDrawPath = 2,
  ShowingActivator = 3,
  PausedAfterFail = 4,
};

const char* ToString(TutorialState s);

class TutorialManager : public Component {
 public:
  const char* TypeName() const override { return "TutorialManager"; }

  Ref<GameObject> fingerIndicator;  // its sprite is among its children
  Ref<GameObject> cardIndicatorPosition;
  Ref<GameObject> drawStartPosition;
  Ref<GameObject> drawEndPosition;
  Ref<GameObject> activatorHintPosition;
  Ref<ActivationIndicator> activatorToClick;
  float fadeInDuration = 0.2f;
  float fadeOutDuration = 0.2f;
  float cardIndicatorRotationZ = 0;
  float drawIndicatorRotationZ = -45;
  float activatorIndicatorRotationZ = 0;
  float pulseScale = 1.15f;
  float pulseDuration = 0.7f;
  float drawFlightDuration = 1;
  float drawLoopDelay = 0.5f;
  float failedAttemptRestartDelay = 10;
  float activatorHintDelay = 3;

  TutorialState State() const { return currentState; }
  // Whether the finger is on screen (its object shown).
  bool FingerShown() const;
  // What the finger shows now: "card", "stroke", "tile", or nullptr while it
  // is hidden or hiding.
  const char* Pointing() const { return pointing_; }
  // The live tutorial of the scene, or nullptr.
  static TutorialManager* Find(World& world);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine TutorialRoutine();
  Routine RestartAfter(float delay);
  void ShowPointingIndicator(GameObject& target, float rotationZ);
  void ShowDrawPathIndicator();
  void HideIndicator();
  void StopRestart();

  TutorialState currentState = TutorialState::Idle;
  const char* pointing_ = nullptr;
  Ref<Sprite> sprite_;
  Tween current_;
  Tween hiding_;
  RoutineHandle tutorial_;
  RoutineHandle restart_;
};

void RegisterTutorialComponents();

}  // namespace qs::game
