#include "game/words/WordCard.h"

#include "engine/core/World.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/options/PlayerOptions.h"
#include "game/words/WordSelector.h"

namespace qs::game {

void WordCard::ReadFields(FieldReader& f) {
  f.ComponentRef("textMesh", textMesh);
  f.ObjectRef("crossLine", crossLine);
  f.ComponentRefs("rectangles", rectangles);
  f("cornerRadiusRect1", cornerRadiusRect1)("cornerRadiusRect2", cornerRadiusRect2)(
      "cornerAnimDuration", cornerAnimDuration)("invalidClickSound", invalidClickSound)(
      "crossWobbleAngle", crossWobbleAngle)("crossWobbleDuration", crossWobbleDuration)("crossWobbleVibrato",
                                                                                        crossWobbleVibrato);
}

void WordCard::Awake() {
  if (auto* c = gameObject().GetComponent<BoxCollider2D>()) col = c->RefTo<BoxCollider2D>();
  for (size_t k = 0; k < rectangles.size(); ++k)
    if (rectangles[k]) CornerTweenId(k);
}

void WordCard::OnDestroy() {
  // The corner tweens are bound to the rectangles, but a rectangle may sit
  // outside the card's own hierarchy; stop them by id so none outlives the card.
  TweenManager& tm = world().tweens();
  for (size_t k = 0; k < rectangles.size(); ++k)
    if (rectangles[k]) tm.Kill(CornerTweenId(k));
}

bool WordCard::IsInteractable() const {
  BoxCollider2D* c = col.get();
  return c && c->enabled();
}

bool WordCard::IsCrossShown() const {
  GameObject* x = crossLine.get();
  return x && x->activeSelf();
}

bool WordCard::IsBold() const {
  TextLabel* t = textMesh.get();
  return t && t->style.bold;
}

void WordCard::Init(const std::u16string& w) {
  word = w;
  if (TextLabel* t = textMesh.get()) t->SetText(ToUtf8(w));
  ApplyTextScale(PlayerOptions::TextScale());
  if (GameObject* x = crossLine.get()) x->SetActive(false);
}

void WordCard::ApplyTextScale(float scale) {
  TextLabel* t = textMesh.get();
  if (!t) return;
  if (baseFontSize_ <= 0) baseFontSize_ = t->style.fontSize;
  t->style.fontSize = baseFontSize_ * scale;
}

void WordCard::SetInteractable(bool on) {
  if (BoxCollider2D* c = col.get()) c->SetEnabled(on);
}

void WordCard::SetBold(bool on) {
  if (TextLabel* t = textMesh.get()) t->style.bold = on;
}

void WordCard::SetCross(bool on) {
  GameObject* x = crossLine.get();
  if (x && x->activeSelf() != on) x->SetActive(on);
}

const std::string& WordCard::CornerTweenId(size_t k) const {
  if (cornerIds_.size() < rectangles.size()) cornerIds_.resize(rectangles.size());
  auto& [of, id] = cornerIds_[k];
  const RoundedRect* rect = rectangles[k].get();
  const int instance = rect ? rect->gameObject().InstanceId() : 0;
  // A copy made by Instantiate carries its original's ids: built again for its own rectangles.
  if (id.empty() || of != instance) {
    of = instance;
    id = "card_corner_anim_" + std::to_string(instance);
  }
  return id;
}

void WordCard::UpdateMyCorners(bool roundTop, bool roundBottom) {
  TweenManager& tm = world().tweens();
  for (size_t i = 0; i < rectangles.size(); ++i) {
    RoundedRect* rect = rectangles[i].get();
    if (!rect) continue;
    const float r = i == 0 ? cornerRadiusRect1 : cornerRadiusRect2;
    const float t = roundTop ? r : 0.0f;
    const float b = roundBottom ? r : 0.0f;
    const CornerRadii& from = rect->cornerRadii;
    // The four radii travel as one four-value tween (a colour's four
    // channels: bottom-left, top-left, top-right, bottom-right), so the
    // setter only holds the rectangle and fits the tween without a heap copy.
    tm.FromTo(
          Color{from[0], from[1], from[2], from[3]}, Color{b, t, t, b},
          [rect](Color r) {
            rect->cornerRadii = {r.r, r.g, r.b, r.a};
          },
          cornerAnimDuration)
        .SetTarget(rect, rect->Life())
        .SetId(CornerTweenId(i));
  }
}

void WordCard::FadeOut(float duration) {
  TweenManager& tm = world().tweens();
  if (TextLabel* t = textMesh.get()) tween::Fade(tm, *t, 0.0f, duration);
  if (IsCrossShown())
    for (Line* l : crossLine->GetComponentsInChildren<Line>(true)) tween::Fade(tm, *l, 0.0f, duration);
  for (auto& r : rectangles)
    if (RoundedRect* rect = r.get()) tween::Fade(tm, *rect, 0.0f, duration);
}

void WordCard::PlayInvalidClickFeedback() {
  GameObject* x = crossLine.get();
  if (!x) return;
  TweenManager& tm = world().tweens();
  tm.KillTarget(x);
  x->SetLocalEulerAngles({0, 0, 0});
  SoundManager::Play(invalidClickSound, 1);
  tween::PunchRotation(tm, *x, {0, 0, crossWobbleAngle}, crossWobbleDuration, crossWobbleVibrato, 1);
}

void WordCard::OnPointerClick() {
  if (GameManager* gm = GameManager::Instance())
    if (gm->IsGameFinished() || gm->IsExternalInputBlocked()) return;
  if (IsCrossShown()) {
    PlayInvalidClickFeedback();
    return;
  }
  if (WordSelector* ws = WordSelector::Instance()) ws->OnCardClicked(this);
}

}  // namespace qs::game
