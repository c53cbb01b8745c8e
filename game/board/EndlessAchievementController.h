#pragma once
// The rules of the endless mode's achievements. Play code reports what
// happened (a committed word, removed letters, a score, an overflow bounce);
// the controller decides which achievements that earns and hands them to the
// achievement service, which records and reports them. One per play scene:
// move serials and overflow streaks never cross a scene load.

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "game/services/AchievementConfigEntry.h"

namespace qs::game {

class EndlessAchievementController : public Component {
 public:
  static constexpr std::int32_t kNoOverflowMove = INT32_MIN;

  const char* TypeName() const override { return "EndlessAchievementController"; }
  void ReadFields(FieldReader& f);

  static EndlessAchievementController* Instance();
  // The live controller; else one found in the scene (inactive ones too);
  // else a new object "EndlessAchievementController" with the default
  // entries. None only when there is no world.
  static EndlessAchievementController* GetOrCreateRuntimeInstance();
  // The eleven entries a new controller carries: each default id on all platforms.
  static std::vector<AchievementConfigEntry> DefaultEntries();

  // --- configuration ---
  std::vector<AchievementConfigEntry> achievementConfigEntries = DefaultEntries();

  // --- run-time ---
  std::int32_t currentMoveSerial = 0;                 // committed words of this controller's life
  std::int32_t overflowMoveSerial = kNoOverflowMove;  // the move in which the current streak began
  std::int32_t overflowStreak = 0;

  // --- events from play ---
  void NotifyPlayerMoveCommitted();
  void NotifyLettersRemovedInSingleMove(int removedCount);
  void NotifyWholeWordDown();
  void NotifyScoreChanged(int score);
  void NotifyBoardClear();
  void NotifyWordCardAddedToStack();
  void NotifyOverflowBounce();

  void ResetRuntimeTracking();
  // Hands the entries to the service and starts it; again whenever the
  // entries change while the game runs.
  void ApplyConfig();

  void Awake() override;
  void OnDestroy() override;
};

// Registers the scene component types of the online services.
void RegisterServiceComponents();

}  // namespace qs::game
