// The end-of-run check (judged once the board has settled), the win and lose
// sequences, and the plain restart.
#include <algorithm>
#include <map>

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/TileCornerController.h"
#include "game/progress/BarManager.h"
#include "game/words/WordListProblemMessage.h"
#include "game/words/WordSelector.h"

namespace qs::game {

int SharedRandomBelow(int n) { return SharedRandom().Range(0, n); }

void GameManager::RequestStateCheck() {
  // A restart shrink abandons the run: nothing is judged or captured after it began.
  if (_isGameFinished || _isRestartWithShrinkInProgress || IsRunning(_stateCheckRoutine)) return;
  _stateCheckRoutine = StartRoutine(CheckStateWhenSettled());
}

Routine GameManager::CheckStateWhenSettled() {
  co_await EndOfFrame{};
  // Settled means no tween of any kind, endless loops and paused ones included.
  while (world().tweens().ActiveCount() > 0 || hooks::StartCardsPending()) co_await NextFrame{};
  PerformDefinitiveCheck();
  if (!_isGameFinished && !_isSelectingExpansion && !hooks::StartCardsDealing()) CaptureStableSnapshot();
  _stateCheckRoutine = {};
}

void GameManager::PerformDefinitiveCheck() {
  if (_isGameFinished) return;
  if (!HasAnyActivationIndicators()) {
    if (!endlessMode) {
      WinGame();
      return;
    }
    NotifyAllTilesUnlockedIfNeeded();
  }
  WordSelector* ws = WordSelector::Instance();
  // Without a playable word list no card ever comes: the board shows why
  // (the word list's message) rather than a lost run.
  if (world().Find(kWordListProblemObject)) return;
  if (!_isSelectingExpansion && !_activationDeferred && ws && ws->CountPlaceable() <= 0) LoseGame();
}

void GameManager::NotifyAllTilesUnlockedIfNeeded() {
  if (!endlessMode || _hasShownEndlessWinMessage || HasAnyActivationIndicators()) return;
  _hasShownEndlessWinMessage = true;
  hooks::NotifyBoardClear();
}

void GameManager::WinGame() {
  if (_isGameFinished) return;
  _isGameFinished = true;
  hooks::NoteLevelWon();
  StartRoutine(WinGameSequence());
}

void GameManager::LoseGame() {
  if (_isGameFinished) return;
  _isGameFinished = true;
  // The lost run must never come back: the save goes before any animation.
  hooks::DeleteSavedRun();
  if (endlessMode || world().ActiveSceneName() == "Endless_new")
    StartRoutine(LoseEndlessImmediateSequence());
  else
    StartRoutine(LoseGameSequence());
}

Routine GameManager::LoseEndlessImmediateSequence() {
  SoundManager::Play(SfxID::GameOver, 1);
  _isGameOverStateActive = true;
  _isInputBlockedExternally = true;
  _allowGameOverTapRestartFallback = false;
  co_await NextFrame{};
  const int score = hooks::CurrentEndlessScore();
  // Before the end screen shows: it reads the daily record this writes.
  hooks::NoteEndlessRunOver(score);
  hooks::SubmitEndlessScore(score);
  if (!hooks::ShowEndScreen(world(), score)) {
    // No end screen in this scene: the next press starts a new run.
    _isInputBlockedExternally = false;
    _allowGameOverTapRestartFallback = true;
  }
}

Routine GameManager::LoseGameSequence() {
  TweenManager& tm = world().tweens();
  SoundManager::Play(SfxID::GameOver, 1);
  if (Camera* cam = mainCamera.get()) {
    tm.To([cam] { return cam->backgroundColor; }, [cam](Color c) { cam->backgroundColor = c; },
          gameOverBackgroundColor, cameraFadeDuration)
        .SetTarget(cam, cam->Life());
  }
  for (auto& [cell, ci] : _grid)
    if (ci.overlap > 1)
      if (TextLabel* l = ci.letterLabel.get()) tween::ColorTo(tm, *l, placedLetterColor, letterFadeDuration);
  co_await Seconds{gameOverPreCrossDelay};

  isAnimatingLose = true;
  hasSpedUp = false;
  const float t0 = world().time().time();
  std::vector<Ref<ActivationIndicator>> indicators;
  for (ActivationIndicator* ind : world().FindObjectsOfType<ActivationIndicator>())
    indicators.push_back(ind->RefTo<ActivationIndicator>());
  Shuffle(indicators);
  for (auto& ref : indicators) {
    ActivationIndicator* ind = ref.get();
    if (!ind) continue;
    GameObject& io = ind->gameObject();
    const Vec3 p = io.Position();
    Ref<GameObject> ioRef = io.GetRef();
    World* w = &world();
    tween::Scale(tm, io, 0.0f, indicatorShrinkDuration).SetEase(Ease::InBack).OnComplete([ioRef, w] {
      if (GameObject* g = ioRef.get()) w->Destroy(g);
    });
    if (crossTemplate) {
      if (GameObject* cross = SceneLoader::Instantiate(world(), crossTemplate)) {
        cross->SetPosition(p);
        cross->SetLocalEulerAngles({0, 0, 0});
        cross->SetLocalScale({0, 0, 0});
        tween::Scale(tm, *cross, 1.0f, crossAppearDuration).SetEase(Ease::OutBack);
        SoundManager::Play(SfxID::GameOverCross, 1);
        if (cross->ChildCount() > 1) {
          const float elapsed = world().time().time() - t0;
          const float swing = crossWobbleSpeed > 0 ? 2 * crossWobbleAngle / crossWobbleSpeed : 1;
          for (int k = 0; k < 2; ++k) {
            GameObject* bar = cross->Child(k);
            bar->SetLocalEulerAngles({0, 0, -crossWobbleAngle});
            Tween t = tween::RotateLocal(tm, *bar, {0, 0, crossWobbleAngle}, swing)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(-1, LoopType::Yoyo);
            // Every cross swings in phase with the first one.
            t.Goto(elapsed, true);
          }
        }
      }
    }
    co_await Seconds{perIndicatorDelay};
  }
  isAnimatingLose = false;
  co_await Seconds{gameOverClickEnableDelay};
  _isGameOverStateActive = true;
  _isInputBlockedExternally = false;
  _allowGameOverTapRestartFallback = true;
}

Routine GameManager::WinGameSequence() {
  TweenManager& tm = world().tweens();
  if (BarManager* b = barManager.get()) b->StopPulseLoop();
  tm.Kill(POPUP_ID);
  for (GameObject* popup : world().FindObjectsWithTag("Popup"))
    tween::Scale(tm, *popup, 0.0f, winFadeOutDuration).SetEase(Ease::InBack);
  for (auto& [cell, ci] : _grid) {
    if (TextLabel* l = ci.letterLabel.get()) tween::Fade(tm, *l, 0.0f, winFadeOutDuration);
    if (TextLabel* c = ci.countLabel.get()) tween::Fade(tm, *c, 0.0f, winFadeOutDuration);
    // The letter's plate goes with its text, or it floats on the emptied board.
    if (GameObject* letter = ci.go.get())
      for (Sprite* plate : letter->GetComponentsInChildren<Sprite>(true))
        tween::Fade(tm, *plate, 0.0f, winFadeOutDuration);
  }
  if (WordSelector* ws = WordSelector::Instance()) ws->FadeOutAllUIElements(winFadeOutDuration);
  if (BarManager* b = barManager.get()) b->FadeOutAllSegments(winFadeOutDuration);
  SoundManager::Play(winSound, 1);
  co_await Seconds{winFadeOutDuration};
  co_await Seconds{winWaveStartDelay};

  hasSpedUp = false;
  isAnimatingWin = true;
  // Rows from the top down by exact world y; within a row from left to right.
  std::map<float, std::vector<Ref<TileCornerController>>, std::greater<float>> rows;
  for (auto& [cell, c] : _backgroundTiles)
    if (TileCornerController* tc = c.get()) rows[tc->gameObject().Position().y].push_back(c);
  if (!rows.empty()) {
    for (auto& [y, row] : rows) {
      std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
        return a->gameObject().Position().x < b->gameObject().Position().x;
      });
      for (auto& ref : row) {
        TileCornerController* tc = ref.get();
        if (!tc) continue;
        SoundManager::Play(SfxID::GameOverTileFaded, 1);
        GameObject& tile = tc->gameObject();
        Ref<GameObject> tileRef = tile.GetRef();
        World* w = &world();
        Sequence seq = tm.NewSequence().SetTarget(&tile, tile.Life());
        seq.Append(tween::Scale(tm, tile, 0.0f, winTileVanishDuration).SetEase(winTileVanishEase));
        for (auto& r : tc->rectangles) {
          RoundedRect* rect = r.get();
          if (!rect) continue;
          const CornerRadii from = rect->cornerRadii;
          const float wdt = rect->width;
          Ref<RoundedRect> rr = r;
          seq.Join(tm.FromTo(
                         0.0f, 1.0f,
                         [rr, from, wdt](float t) {
                           if (RoundedRect* x = rr.get())
                             for (size_t i = 0; i < 4; ++i) x->cornerRadii[i] = from[i] + (wdt - from[i]) * t;
                         },
                         winTileVanishDuration)
                       .SetEase(winTileVanishEase)
                       .SetTarget(rect, rect->Life()));
        }
        seq.OnComplete([tileRef, w] {
          if (GameObject* g = tileRef.get()) w->Destroy(g);
        });
        co_await Seconds{winDelayBetweenTiles};
      }
      co_await Seconds{winDelayBetweenRows};
    }
    co_await Seconds{winTileVanishDuration};
  }
  isAnimatingWin = false;
  hooks::AfterLevelWon(world());
}

}  // namespace qs::game
