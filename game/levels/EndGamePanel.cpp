#include "game/levels/EndGamePanel.h"

#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"

namespace qs::game {

void EndGamePanel::ReadFields(FieldReader& f) {
  f.ObjectRef("board", board);
  f.ComponentRef("headerText", headerText);
  f.ObjectRef("playBtn", playBtn);
  f("enterDur", enterDur)("hiddenPos", hiddenPos)("swayAngle", swayAngle)("swayDur", swayDur)(
      "clickZoom", clickZoom)("clickDur", clickDur);
}

void EndGamePanel::Awake() {
  if (GameObject* b = board.get()) b->SetLocalPosition(hiddenPos);
  gameObject().SetActive(false);
}

void EndGamePanel::Show() {
  if (shown) return;
  shown = true;
  gameObject().SetActive(true);
  SoundManager::Play(SfxID::GameOver);
  if (TextLabel* h = headerText.get()) h->SetText(kLostHeader);
  if (GameObject* b = board.get())
    // Unscaled: the drop-in plays even while the game's time stands still.
    tween::MoveLocalY(world().tweens(), *b, 0.0f, enterDur).SetEase(Ease::OutBack).SetUpdate(true);
  StartPlayBtnSway();
}

void EndGamePanel::StartPlayBtnSway() {
  GameObject* btn = playBtn.get();
  if (!btn) return;
  TweenManager& tm = world().tweens();
  tm.Kill(BTN_SWAY_ID, true);
  btn->SetLocalEulerAngles({0, 0, -swayAngle});
  tween::RotateLocal(tm, *btn, {0, 0, swayAngle}, swayDur)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId(BTN_SWAY_ID);
}

void EndGamePanel::PlayAgain() {
  TweenManager& tm = world().tweens();
  tm.Kill(BTN_SWAY_ID);
  SoundManager::Play(SfxID::CardSelect);
  if (GameObject* btn = playBtn.get()) {
    Sequence seq = tm.NewSequence().SetTarget(btn, btn->Life());
    seq.Append(tween::Scale(tm, *btn, clickZoom, clickDur / 2).SetEase(Ease::OutBack));
    seq.Append(tween::Scale(tm, *btn, 1.0f, clickDur / 2).SetEase(Ease::InQuad));
  }
  World* w = &world();
  tm.DelayedCall(clickDur,
                 [w] {
                   const int index = w->ActiveSceneBuildIndex();
                   if (index >= 0)
                     w->LoadScene(index);
                   else
                     w->LoadScene(w->ActiveSceneName());
                 })
      .SetUpdate(true)
      .SetTarget(this, Life());
}

}  // namespace qs::game
