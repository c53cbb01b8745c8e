#include "game/tutorial/TutorialManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::game {
namespace {

bool WordPicked() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->CurrentWord().has_value() && !gm->CurrentWord()->empty();
}

bool Drawing() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsDrawing();
}

// The board waits for a tile to be picked: only then does a tap on a locked
// tile open it.
bool TileCanBeOpened() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsInActivationMode();
}

}  // namespace

const char* ToString(TutorialState s) {
  switch (s) {
    case TutorialState::Idle:
      return "Idle";
    case TutorialState::ShowingCard:
      return "ShowingCard";
    case TutorialState::ShowingDrawPath:
      return "ShowingDrawPath";
    case TutorialState::ShowingActivator:
      return "ShowingActivator";
    case TutorialState::PausedAfterFail:
      return "PausedAfterFail";
  }
  return "?";
}

TutorialManager* TutorialManager::Find(World& world) {
  for (TutorialManager* t : world.FindObjectsOfType<TutorialManager>())
    if (t->IsActiveAndEnabled()) return t;
  return nullptr;
}

bool TutorialManager::FingerShown() const {
  GameObject* f = fingerIndicator.get();
  return f && f->activeSelf();
}

void TutorialManager::Start() {
  if (!fingerIndicator || !cardIndicatorPosition || !drawStartPosition || !drawEndPosition ||
      !activatorHintPosition || !activatorToClick) {
    Log::Error("TutorialManager: Brakuje wszystkich wymaganych referencji! Wyłączam samouczek.");
    SetEnabled(false);
    return;
  }
  Sprite* s = fingerIndicator->GetComponentInChildren<Sprite>(true);
  if (!s) {
    Log::Error("TutorialManager: Obiekt wskaźnika nie ma dziecka z komponentem Sprite! Wyłączam samouczek.");
    SetEnabled(false);
    return;
  }
  sprite_ = s->RefTo<Sprite>();
  fingerIndicator->SetActive(false);
  tutorial_ = StartRoutine(TutorialRoutine());
}

void TutorialManager::Update() {
  // The tile may be opened while the finger still shows an earlier move (a
  // player who knows the game): the lesson is over then, and its looping
  // gesture must not keep the board from settling.
  if (currentState == TutorialState::Idle || currentState == TutorialState::ShowingActivator) return;
  ActivationIndicator* a = activatorToClick.get();
  if (a && !a->IsActivated()) return;
  StopRoutine(tutorial_);
  StopRestart();
  Log::Info("Tutorial: Aktywator kliknięty. Samouczek zakończony.");
  currentState = TutorialState::Idle;
  HideIndicator();
}

void TutorialManager::OnDestroy() {
  HideIndicator();
  StopRestart();
  StopRoutine(tutorial_);
}

void TutorialManager::ShowPointingIndicator(GameObject& target, float rotationZ) {
  Log::Info("Tutorial: Pokazuję wskaźnik na celu " + target.name());
  GameObject* f = fingerIndicator.get();
  Sprite* s = sprite_.get();
  if (!f || !s) return;
  pointing_ = &target == activatorHintPosition.get() ? "tile" : "card";
  TweenManager& tw = world().tweens();
  hiding_.Kill();
  f->SetPosition(target.Position());
  f->SetEulerAngles({0, 0, rotationZ});
  s->SetColor(s->GetColor().WithAlpha(0));
  f->SetActive(true);
  // The scale is left as it is: a pulse picks up from wherever it stands.
  current_ = tween::Fade(tw, *s, 1, fadeInDuration).OnComplete([this, f] {
    TweenManager& t = world().tweens();
    current_ =
        tween::Scale(t, *f, pulseScale, pulseDuration).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  });
}

void TutorialManager::ShowDrawPathIndicator() {
  Log::Info("Tutorial: Pokazuję animację rysowania.");
  StopRestart();
  GameObject* f = fingerIndicator.get();
  Sprite* s = sprite_.get();
  GameObject* from = drawStartPosition.get();
  GameObject* to = drawEndPosition.get();
  if (!f || !s || !from || !to) return;
  pointing_ = "stroke";
  TweenManager& tw = world().tweens();
  hiding_.Kill();
  current_.Kill();
  f->SetLocalScale({1, 1, 1});
  const float rot = drawIndicatorRotationZ;
  const Vec3 start = from->Position(), end = to->Position();
  Sequence seq = tw.NewSequence();
  seq.AppendCallback([f, s, start, rot] {
       f->SetPosition(start);
       f->SetEulerAngles({0, 0, rot});
       s->SetColor(s->GetColor().WithAlpha(0));
       f->SetActive(true);
     })
      .Append(tween::Fade(tw, *s, 1, fadeInDuration))
      .Join(tween::Move(tw, *f, end, drawFlightDuration).SetEase(Ease::Linear))
      .Append(tween::Fade(tw, *s, 0, fadeOutDuration))
      .AppendInterval(drawLoopDelay)
      .SetLoops(-1, LoopType::Restart)
      .SetTarget(f, f->Life());
  current_ = seq;
}

void TutorialManager::HideIndicator() {
  pointing_ = nullptr;
  current_.Kill();
  current_ = {};
  GameObject* f = fingerIndicator.get();
  Sprite* s = sprite_.get();
  if (!f || !f->activeSelf() || f->IsDestroyRequested()) return;
  if (!s) {
    f->SetActive(false);
    return;
  }
  hiding_.Kill();
  hiding_ = tween::Fade(world().tweens(), *s, 0, fadeOutDuration).OnComplete([f] { f->SetActive(false); });
}

void TutorialManager::StopRestart() {
  if (restart_) StopRoutine(restart_);
}

Routine TutorialManager::RestartAfter(float delay) {
  co_await Seconds{fadeOutDuration};
  co_await Seconds{delay};
  if (currentState == TutorialState::PausedAfterFail) {
    currentState = TutorialState::ShowingDrawPath;
    ShowDrawPathIndicator();
  }
}

Routine TutorialManager::TutorialRoutine() {
  // The cards fly in one after another and take no tap in flight: the
  // finger waits for the deal to land, so the card it points at can be picked.
  co_await Until{[] {
    WordSelector* ws = WordSelector::Instance();
    if (!GameManager::Instance() || !ws || ws->ActiveCardCount() <= 0) return false;
    for (WordCard* c : ws->Cards())
      if (!c->IsInteractable()) return false;
    return true;
  }};
  co_await Seconds{0.5f};
  currentState = TutorialState::ShowingCard;
  if (GameObject* card = cardIndicatorPosition.get()) ShowPointingIndicator(*card, cardIndicatorRotationZ);

  co_await Until{[] { return WordPicked(); }};
  HideIndicator();
  co_await Seconds{fadeOutDuration};

  currentState = TutorialState::ShowingDrawPath;
  ShowDrawPathIndicator();
  bool wasDrawingLastFrame = false;
  while (currentState == TutorialState::ShowingDrawPath || currentState == TutorialState::PausedAfterFail) {
    if (Drawing()) {
      if (!wasDrawingLastFrame) HideIndicator();
      wasDrawingLastFrame = true;
      co_await NextFrame{};
      continue;
    }
    if (!wasDrawingLastFrame) {
      co_await NextFrame{};
      continue;
    }
    // The stroke ended this frame.
    if (!WordPicked()) break;  // the word was placed
    currentState = TutorialState::PausedAfterFail;
    HideIndicator();
    StopRestart();
    restart_ = StartRoutine(RestartAfter(failedAttemptRestartDelay));
    wasDrawingLastFrame = false;
    co_await NextFrame{};
  }

  Log::Info("Tutorial: Słowo ułożone, przechodzę do wskazywania aktywatora.");
  StopRestart();
  currentState = TutorialState::ShowingActivator;
  HideIndicator();
  co_await Seconds{activatorHintDelay};
  // A tap on the tile before the bar is full does nothing: the finger waits
  // until the board asks for a tile (more words may be needed first).
  co_await Until{[this] {
    ActivationIndicator* a = activatorToClick.get();
    return !a || a->IsActivated() || TileCanBeOpened();
  }};
  {
    ActivationIndicator* a = activatorToClick.get();
    GameObject* hint = activatorHintPosition.get();
    if (currentState == TutorialState::ShowingActivator && a && !a->IsActivated() && hint)
      ShowPointingIndicator(*hint, activatorIndicatorRotationZ);
  }
  co_await Until{[this] {
    ActivationIndicator* a = activatorToClick.get();
    return !a || a->IsActivated();
  }};
  Log::Info("Tutorial: Aktywator kliknięty. Samouczek zakończony.");
  currentState = TutorialState::Idle;
  HideIndicator();
}

void RegisterEndlessHint();

void RegisterTutorialComponents() {
  RegisterEndlessHint();
  ComponentRegistry::Get().Register<TutorialManager>(
      "TutorialManager", [](TutorialManager& t, FieldReader& f) {
        f.ObjectRef("fingerIndicator", t.fingerIndicator)
            .ObjectRef("cardIndicatorPosition", t.cardIndicatorPosition)
            .ObjectRef("drawStartPosition", t.drawStartPosition)
            .ObjectRef("drawEndPosition", t.drawEndPosition)
            .ObjectRef("activatorHintPosition", t.activatorHintPosition)
            .ComponentRef("activatorToClick", t.activatorToClick);
        f("fadeInDuration", t.fadeInDuration)("fadeOutDuration", t.fadeOutDuration)(
            "cardIndicatorRotationZ", t.cardIndicatorRotationZ)("drawIndicatorRotationZ",
                                                                t.drawIndicatorRotationZ)(
            "activatorIndicatorRotationZ", t.activatorIndicatorRotationZ)("pulseScale", t.pulseScale)(
            "pulseDuration", t.pulseDuration)("drawFlightDuration", t.drawFlightDuration)(
            "drawLoopDelay", t.drawLoopDelay)("failedAttemptRestartDelay", t.failedAttemptRestartDelay)(
            "activatorHintDelay", t.activatorHintDelay);
      });
}

}  // namespace qs::game
