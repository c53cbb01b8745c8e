#include "game/tutorial/EndlessFirstTimeHint.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "game/board/GameManager.h"

namespace qs::game {
namespace {

const char* KeyOf(EndlessFirstTimeHint::Move m) {
  switch (m) {
    case EndlessFirstTimeHint::Move::Pick:
      return EndlessFirstTimeHint::kPickedKey;
    case EndlessFirstTimeHint::Move::Draw:
      return EndlessFirstTimeHint::kDrawnKey;
    case EndlessFirstTimeHint::Move::TapMarker:
      return EndlessFirstTimeHint::kMarkerKey;
  }
  return EndlessFirstTimeHint::kPickedKey;
}

}  // namespace

bool EndlessFirstTimeHint::Learnt(Move m) { return Settings().GetInt(KeyOf(m), 0) != 0; }

void EndlessFirstTimeHint::MarkLearnt(Move m) {
  if (Learnt(m)) return;
  Settings().SetInt(KeyOf(m), 1);
  Settings().Save();
}

void EndlessFirstTimeHint::Awake() {
  GameObject* plate = world().CreateObject("HintPlate", &gameObject());
  plate_ = plate->AddComponent<RoundedRect>();
  plate_->SetAllRadii(0.28f);
  plate_->color = plateColor.WithAlpha(0);
  plate_->sortingOrder = sortingOrder;
  GameObject* text = world().CreateObject("HintText", &gameObject());
  label_ = text->AddComponent<TextLabel>();
  label_->style.fontSize = fontSize;
  label_->style.bold = true;
  label_->color = textColor.WithAlpha(0);
  label_->sortingOrder = sortingOrder + 1;
  plate->SetActive(false);
  text->SetActive(false);
  // Room for the longest line now: a hint first shows in the middle of play.
  const size_t longest = std::max({pickText.size(), drawText.size(), markerText.size()});
  shown_.reserve(longest);
  label_->style.text.reserve(longest);
}

const std::string* EndlessFirstTimeHint::Wanted() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsGameFinished() || gm->IsExternalInputBlocked()) return nullptr;
  const float now = world().time().unscaledTime();
  if (gm->IsInActivationMode())
    return (!Learnt(Move::TapMarker) || now < reminderUntil_) ? &markerText : nullptr;
  if (gm->IsLevelUpPause()) return nullptr;
  const bool picked = gm->CurrentWord() && !gm->CurrentWord()->empty();
  if (!picked) return Learnt(Move::Pick) ? nullptr : &pickText;
  if (gm->IsDrawing()) return nullptr;  // the player is on it
  return Learnt(Move::Draw) ? nullptr : &drawText;
}

void EndlessFirstTimeHint::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  if (gm) {
    const bool picked = gm->CurrentWord() && !gm->CurrentWord()->empty();
    const bool drawing = gm->IsDrawing();
    const bool activating = gm->IsInActivationMode();
    if (picked) MarkLearnt(Move::Pick);
    if (wasDrawing_ && !drawing && !picked) MarkLearnt(Move::Draw);  // the stroke placed its word
    if (wasActivating_ && !activating) MarkLearnt(Move::TapMarker);
    // A press in activation mode that did not end it hit nothing that works
    // now (most likely a card): say again what does.
    if (activating && wasActivating_ && world().input().PointerPressed())
      reminderUntil_ = world().time().unscaledTime() + reminderDuration;
    wasDrawing_ = drawing;
    wasActivating_ = activating;
  }

  const std::string* want = Wanted();
  const float dt = world().time().UnscaledDeltaTime();
  if (want != lastWanted_) {
    lastWanted_ = want;
    wantedFor_ = 0;
    if (!shown_.empty() && (!want || *want != shown_)) Show("");
  } else {
    wantedFor_ += dt;
  }
  if (want && shown_.empty() && wantedFor_ + 1e-4f >= showDelay) Show(*want);
}

void EndlessFirstTimeHint::Show(const std::string& text) {
  shown_ = text;
  if (!label_ || !plate_) return;
  if (text.empty()) {
    Fade(0);
    return;
  }
  label_->SetText(text);
  const Vec2 size = label_->PreferredSize();
  plate_->width = size.x + fontSize * 1.6f;
  plate_->height = size.y + fontSize * 0.9f;
  label_->gameObject().SetActive(true);
  plate_->gameObject().SetActive(true);
  Fade(1);
}

void EndlessFirstTimeHint::Fade(float alpha) {
  fade_.Kill();
  const float from = alpha_;
  // Only this is captured, so the setter fits in the tween's own storage.
  fade_ = world()
              .tweens()
              .FromTo(
                  from, alpha,
                  [this](float a) {
                    alpha_ = a;
                    if (label_) label_->color = textColor.WithAlpha(textColor.a * a);
                    if (plate_) plate_->color = plateColor.WithAlpha(plateColor.a * a);
                  },
                  std::max(0.0001f, fadeDuration))
              .SetUpdate(true)
              .SetTarget(this, Life());
  if (alpha <= 0)
    fade_.OnComplete([this] {
      if (label_) label_->gameObject().SetActive(false);
      if (plate_) plate_->gameObject().SetActive(false);
    });
}

void RegisterEndlessHint() {
  ComponentRegistry::Get().Register<EndlessFirstTimeHint>(
      "EndlessFirstTimeHint", [](EndlessFirstTimeHint& h, FieldReader& f) {
        f("pickText", h.pickText)("drawText", h.drawText)("markerText", h.markerText)("fontSize", h.fontSize)(
            "textColor", h.textColor)("plateColor", h.plateColor)("fadeDuration", h.fadeDuration)(
            "showDelay", h.showDelay)("reminderDuration", h.reminderDuration)("sortingOrder", h.sortingOrder);
      });
}

}  // namespace qs::game
