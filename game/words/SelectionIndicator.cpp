#include "game/words/SelectionIndicator.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/Triangle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/words/WordCard.h"

namespace qs::game {

SelectIndicatorController* SelectIndicatorController::Instance() {
  return SingleInstance<SelectIndicatorController>::Get();
}

void SelectIndicatorController::ReadFields(FieldReader& f) {
  f("tweenTime", tweenTime)("easeIn", easeIn)("easeOut", easeOut);
}

void SelectIndicatorController::Awake() {
  if (!SingleInstance<SelectIndicatorController>::ClaimOrDestroyObject(*this)) return;
  tris.clear();
  for (Triangle* t : gameObject().GetComponentsInChildren<Triangle>(true)) {
    GameObject& o = t->gameObject();
    // Several triangles may share one object; it pops in once.
    if (std::find(tris.begin(), tris.end(), &o) != tris.end()) continue;
    o.SetLocalScale({0, 0, 0});
    tris.push_back(o.GetRef());
  }
}

void SelectIndicatorController::OnDestroy() { SingleInstance<SelectIndicatorController>::Release(*this); }

void SelectIndicatorController::ShowAt(WordCard* card) {
  if (!card) return;
  GameObject& self = gameObject();
  // Lifted to the top of its hierarchy so that the stack's shake and slides
  // do not drag the marker along.
  GameObject* top = self.Root();
  if (top != &self && self.parent() != top) self.SetParent(top, true);
  self.SetPosition(card->gameObject().Position());
  TweenManager& tm = world().tweens();
  for (auto& r : tris) {
    GameObject* t = r.get();
    if (!t) continue;
    tm.KillTarget(t);
    t->SetLocalScale({0, 0, 0});
    tween::Scale(tm, *t, 1.0f, tweenTime).SetEase(easeIn);
  }
}

void SelectIndicatorController::Hide() {
  TweenManager& tm = world().tweens();
  for (auto& r : tris) {
    GameObject* t = r.get();
    if (!t) continue;
    // A pop-in still running would otherwise fight the shrink.
    tm.KillTarget(t);
    tween::Scale(tm, *t, 0.0f, tweenTime).SetEase(easeOut);
  }
}

}  // namespace qs::game
