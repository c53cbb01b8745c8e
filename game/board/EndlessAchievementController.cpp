#include "game/board/EndlessAchievementController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/services/EndlessAchievementService.h"

namespace qs::game {

using A = EndlessAchievementType;

std::vector<AchievementConfigEntry> EndlessAchievementController::DefaultEntries() {
  std::vector<AchievementConfigEntry> entries;
  for (int i = 0; i < kEndlessAchievementCount; ++i) {
    const auto a = static_cast<A>(i);
    const std::string id(DefaultAchievementId(a));
    entries.push_back({a, id, id, id});
  }
  return entries;
}

void EndlessAchievementController::ReadFields(FieldReader& f) {
  f("achievementConfigEntries", achievementConfigEntries);
}

EndlessAchievementController* EndlessAchievementController::Instance() {
  return SingleInstance<EndlessAchievementController>::Get();
}

EndlessAchievementController* EndlessAchievementController::GetOrCreateRuntimeInstance() {
  if (EndlessAchievementController* c = Instance()) return c;
  World* world = World::Current();
  if (!world) return nullptr;
  if (auto* found = world->FindObjectOfType<EndlessAchievementController>(true)) {
    if (!Instance() && SingleInstance<EndlessAchievementController>::Claim(*found))
      found->ResetRuntimeTracking();
    found->ApplyConfig();
    return found;
  }
  auto* created =
      world->CreateObject("EndlessAchievementController")->AddComponent<EndlessAchievementController>();
  // Inside a scene's creation batch Awake comes later; the caller may report
  // events before that, so the new controller takes over now.
  if (!created->Awoken() && SingleInstance<EndlessAchievementController>::Claim(*created)) {
    created->ApplyConfig();
    created->ResetRuntimeTracking();
  }
  return created;
}

void EndlessAchievementController::Awake() {
  if (!SingleInstance<EndlessAchievementController>::ClaimOrDestroyObject(*this)) return;
  ApplyConfig();
  ResetRuntimeTracking();
}

void EndlessAchievementController::OnDestroy() {
  SingleInstance<EndlessAchievementController>::Release(*this);
}

void EndlessAchievementController::ApplyConfig() {
  EndlessAchievementService::Configure(achievementConfigEntries);
  EndlessAchievementService::Initialize();
}

void EndlessAchievementController::ResetRuntimeTracking() {
  overflowStreak = 0;
  currentMoveSerial = 0;
  overflowMoveSerial = kNoOverflowMove;
}

void EndlessAchievementController::NotifyPlayerMoveCommitted() {
  // Wraps instead of overflowing, and never lands on the "no streak" value.
  currentMoveSerial = static_cast<std::int32_t>(static_cast<std::uint32_t>(currentMoveSerial) + 1u);
  if (currentMoveSerial == kNoOverflowMove) currentMoveSerial = 0;
  overflowMoveSerial = kNoOverflowMove;
  overflowStreak = 0;
}

void EndlessAchievementController::NotifyScoreChanged(int score) {
  // Every call at or above a threshold asks again: the service re-reports an
  // unlock that an earlier report failed to deliver.
  if (score < 30) return;
  EndlessAchievementService::TryUnlock(A::Score30);
  if (score < 60) return;
  EndlessAchievementService::TryUnlock(A::Score60);
  if (score < 100) return;
  EndlessAchievementService::TryUnlock(A::Score100);
  if (score < 150) return;
  EndlessAchievementService::TryUnlock(A::Score150);
}

void EndlessAchievementController::NotifyBoardClear() { EndlessAchievementService::TryUnlock(A::BoardClear); }

void EndlessAchievementController::NotifyLettersRemovedInSingleMove(int removedCount) {
  if (removedCount < 3) return;
  EndlessAchievementService::TryUnlock(A::ThreeDown);
  if (removedCount >= 4) EndlessAchievementService::TryUnlock(A::FourDown);
  if (removedCount >= 5) EndlessAchievementService::TryUnlock(A::FiveDown);
}

void EndlessAchievementController::NotifyWholeWordDown() {
  EndlessAchievementService::TryUnlock(A::WholeWordDown);
}

void EndlessAchievementController::NotifyWordCardAddedToStack() {
  // A dealt card breaks the streak of the move it happens in; the move serial
  // stays, so the next bounce counts from one again.
  if (currentMoveSerial == overflowMoveSerial) overflowStreak = 0;
}

void EndlessAchievementController::NotifyOverflowBounce() {
  EndlessAchievementService::TryUnlock(A::Overflow);
  if (currentMoveSerial == overflowMoveSerial) {
    ++overflowStreak;
    if (overflowStreak >= 2) EndlessAchievementService::TryUnlock(A::DoubleOverflow);
  } else {
    overflowMoveSerial = currentMoveSerial;
    overflowStreak = 1;
  }
}

void RegisterServiceComponents() {
  ComponentRegistry::Get().Register<EndlessAchievementController>("EndlessAchievementController");
}

}  // namespace qs::game
