#include "game/words/CardStack.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/board/GameManager.h"

namespace qs::game {

namespace {
// The card image's tint lives on its first drawable.
Drawable* Image(GameObject& card) { return card.GetComponentInChildren<Drawable>(true); }
}  // namespace

void CardStack::ReadFields(FieldReader& f) {
  f.TemplateField("cardLookTemplate", cardLookTemplate);
  f.ComponentRef("counterText", counterText);
  f("topCardColor", topCardColor)("middleCardColor", middleCardColor)("thirdCardColor", thirdCardColor)(
      "shadowCardColor", shadowCardColor)("cardOffsetStep", cardOffsetStep)("topTextOffset", topTextOffset)(
      "tweenTime", tweenTime);
}

void CardStack::Start() { RefreshVisuals(); }

void CardStack::AddCard() {
  ++availableCards;
  RefreshVisuals();
}

bool CardStack::TryConsumeOne() {
  if (availableCards <= 0) return false;
  --availableCards;
  RefreshVisuals();
  return true;
}

void CardStack::RefreshVisuals() {
  TextLabel* counter = counterText.get();
  if (availableCards > 0) {
    EnsureCard(0, shadowCardColor, {0, 0, 0});
    const int m = std::min(availableCards, 3);
    for (int l = 1; l <= 3; ++l) {
      if (availableCards < l) {
        DestroyCard(l);
        continue;
      }
      const Color c = l == m ? topCardColor : l == m - 1 ? middleCardColor : thirdCardColor;
      EnsureCard(l, c, cardOffsetStep * float(l));
    }
    if (counter) {
      counter->SetText(std::to_string(availableCards));
      counter->SetColor(counter->GetColor().WithAlpha(1));
      counter->gameObject().SetLocalPosition(cardOffsetStep * float(m) + topTextOffset);
    }
  } else {
    for (int i = 0; i < 4; ++i) DestroyCard(i);
    if (counter) {
      counter->SetText("0");
      counter->SetColor(counter->GetColor().WithAlpha(0));
      counter->gameObject().SetLocalPosition(topTextOffset);
    }
  }
}

void CardStack::EnsureCard(int idx, Color col, Vec3 targetPos) {
  TweenManager& tm = world().tweens();
  GameObject* card = visual[size_t(idx)].get();
  if (!card) {
    card = cardLookTemplate ? SceneLoader::Instantiate(world(), cardLookTemplate, &gameObject()) : nullptr;
    if (!card) return;
    visual[size_t(idx)] = card->GetRef();
    card->SetLocalScale({0, 0, 0});
    tween::Scale(tm, *card, 1.0f, tweenTime).SetEase(Ease::Linear);
  }
  if (Drawable* img = Image(*card)) img->SetColor(col);
  tween::MoveLocal(tm, *card, targetPos, tweenTime).SetEase(Ease::Linear);
}

void CardStack::DestroyCard(int idx) {
  GameObject* card = visual[size_t(idx)].get();
  visual[size_t(idx)].reset();
  if (!card) return;
  TweenManager& tm = world().tweens();
  // Whatever it was doing (growing in, moving to its level) gives way to the exit.
  tm.KillTarget(card);
  tween::MoveLocalY(tm, *card, card->LocalPosition().y - 0.2f, tweenTime).SetEase(Ease::Linear);
  Ref<GameObject> ref = card->GetRef();
  World* w = &world();
  auto gone = [ref, w] {
    if (GameObject* g = ref.get()) w->Destroy(g);
  };
  if (Drawable* img = Image(*card)) {
    tm.KillTarget(img);
    tween::Fade(tm, *img, 0.0f, tweenTime).SetEase(Ease::Linear).OnComplete(gone);
  } else {
    tm.DelayedCall(tweenTime, gone).SetTarget(card, card->Life());
  }
}

std::optional<Vec3> CardStack::GetTopCardWorldPos() const {
  if (availableCards <= 0) return std::nullopt;
  GameObject* top = visual[size_t(std::min(availableCards, 3))].get();
  if (!top) return std::nullopt;
  return top->Position();
}

void CardStack::OnPointerClick() {
  if (availableCards <= 0) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->IsInActivationMode())
    gm->ExitActivationMode();
  else
    gm->EnterActivationMode(availableCards);
}

void CardStack::StartPulse() {
  if (pulseTween.IsActive()) return;
  GameObject& self = gameObject();
  self.SetLocalScale({1, 1, 1});
  pulseTween = tween::Scale(world().tweens(), self, 1.15f, 0.4f)
                   .SetEase(Ease::InOutQuad)
                   .SetLoops(-1, LoopType::Yoyo)
                   .SetId(PULSE_ID);
}

void CardStack::StopPulse() {
  world().tweens().Kill(PULSE_ID, true);
  gameObject().SetLocalScale({1, 1, 1});
  pulseTween = Tween();
}

}  // namespace qs::game
