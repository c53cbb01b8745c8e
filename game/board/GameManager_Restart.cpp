// Restarting a run: the plain reload and the reload after shrinking the
// board away, with the tile corners carried across the reload.
#include <algorithm>
#include <cmath>

#include "engine/core/Collider.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/TileCornerController.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::game {

namespace {

constexpr float kMinShrinkDuration = 0.01f;
// The underlay stands this much nearer the camera than the tile it replaces.
constexpr float kUnderlayDepthOffset = 0.05f;

// Walks a source tree and its clone side by side (the clone leaves out what
// was being destroyed, so the walk does too) and collects which rounded
// rectangle of the clone stands for which one of the source.
void PairRects(const GameObject& src, const GameObject& dst,
               std::map<const RoundedRect*, RoundedRect*>& out) {
  std::vector<RoundedRect*> from, to;
  for (RoundedRect* r : src.GetComponents<RoundedRect>())
    if (!r->IsDestroyRequested()) from.push_back(r);
  to = dst.GetComponents<RoundedRect>();
  for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) out[from[i]] = to[i];
  std::vector<GameObject*> srcKids;
  for (GameObject* ch : src.Children())
    if (!ch->IsDestroyRequested()) srcKids.push_back(ch);
  const auto& dstKids = dst.Children();
  for (size_t i = 0; i < std::min(srcKids.size(), dstKids.size()); ++i)
    PairRects(*srcKids[i], *dstKids[i], out);
}

// Cloning copies an indicator's shape references as they are, so the copy
// would pulse the original's shapes. Point them at the copy's own shapes.
void RebindIndicatorShapes(const GameObject& src, GameObject& copy) {
  std::map<const RoundedRect*, RoundedRect*> pairs;
  PairRects(src, copy, pairs);
  for (ActivationIndicator* ind : copy.GetComponentsInChildren<ActivationIndicator>(true))
    for (Ref<RoundedRect>& r : ind->rectangles) {
      auto it = pairs.find(r.get());
      r = it != pairs.end() ? it->second->RefTo<RoundedRect>() : Ref<RoundedRect>();
    }
}

// A copy of `original` that never wakes while it is being set up: it is
// created inside its own creation batch and left inactive, so none of its
// components runs Awake or OnEnable until the caller activates it.
GameObject* CloneInactive(World& w, const GameObject& original, GameObject* parent) {
  w.BeginCreationBatch();
  GameObject* copy = w.Instantiate(original, parent);
  if (copy) {
    copy->SetActive(false);
    RebindIndicatorShapes(original, *copy);
  }
  w.EndCreationBatch();
  return copy;
}

Tween TweenRectSize(TweenManager& tm, RoundedRect& rect, bool width, float to, float duration) {
  RoundedRect* r = &rect;
  Tween t = width ? tm.To([r] { return r->width; }, [r](float v) { r->width = v; }, to, duration)
                  : tm.To([r] { return r->height; }, [r](float v) { r->height = v; }, to, duration);
  return t.SetTarget(r, r->Life());
}

void DestroyAfter(TweenManager& tm, GameObject& obj, float delay) {
  Ref<GameObject> ref = obj.GetRef();
  World* w = &obj.world();
  tm.DelayedCall(delay, [ref, w] {
      if (GameObject* g = ref.get()) w->Destroy(g);
    }).SetTarget(&obj, obj.Life());
}

}  // namespace

bool GameManager::hasRestartTileCornerSnapshot = false;

std::map<Cell, std::vector<std::array<float, 4>>>& GameManager::RestartTileCornerSnapshot() {
  static std::map<Cell, std::vector<std::array<float, 4>>> snapshot;
  return snapshot;
}

void GameManager::RestartCurrentScene() {
  // The run is given up: its moves are on disk as they settle, and must not
  // come back on the new board.
  hooks::DeleteSavedRun();
  const int index = world().ActiveSceneBuildIndex();
  if (!hooks::FadeAndLoad(world(), index)) {
    if (index >= 0)
      world().LoadScene(index);
    else
      world().LoadScene(world().ActiveSceneName());
  }
}

void GameManager::RestartCurrentSceneWithBoardShrink() {
  RestartCurrentSceneWithBoardShrink(restartShrinkDuration);
}

void GameManager::RestartCurrentSceneWithBoardShrink(float shrinkDuration) {
  if (_isRestartWithShrinkInProgress) return;
  if (!gameObject().activeInHierarchy()) {
    // A routine could not run here; start the new run without the show.
    RestartCurrentScene();
    return;
  }
  // Written so that a NaN from a bad setting also falls to the floor.
  const float duration = shrinkDuration >= kMinShrinkDuration ? shrinkDuration : kMinShrinkDuration;
  StartRoutine(RestartCurrentSceneWithBoardShrinkSequence(duration));
}

Routine GameManager::RestartCurrentSceneWithBoardShrinkSequence(float duration) {
  _isRestartWithShrinkInProgress = true;
  hooks::DeleteSavedRun();  // the run is given up (see RestartCurrentScene)
  _isInputBlockedExternally = true;
  CancelDraw();
  // The run being shrunk away is abandoned: a check left pending would judge
  // it mid-shrink, taking a snapshot of it (which a pause would then write)
  // or losing it with the game-over sound and a submitted score.
  StopRoutine(_stateCheckRoutine);
  // Points still in the air never land: the popups and the overflow discs
  // bound for the bar share this id.
  world().tweens().Kill(POPUP_ID);
  // Before anything moves, so the next board starts from the full shape.
  CaptureRestartTileCornerSnapshot();

  TweenManager& tm = world().tweens();
  BarManager* bar = barManager.get();
  const bool barMoved = bar && bar->AnimateFillResetForRestart(duration, restartShrinkEase);
  EndlessScoreManager* score = endlessMode ? EndlessScoreManager::Instance() : nullptr;
  const bool scoreMoved = score && score->AnimateScoreResetForRestart(duration);

  std::vector<GameObject*> targets;
  std::set<GameObject*> unique;
  for (auto& [cell, ci] : _grid) AddShrinkTarget(ci.go.get(), targets, unique);
  for (auto& p : _previewLetters) AddShrinkTarget(p.get(), targets, unique);
  bool tileCollapsed = false;
  for (const Cell& cell : _expandedCells) {
    auto it = _backgroundTiles.find(cell);
    if (it == _backgroundTiles.end()) continue;
    TileCornerController* tc = it->second.get();
    if (!tc) continue;
    SpawnActivationIndicatorUnderlayForRestart(*tc);
    AnimateExpandedTileForRestart(*tc, duration);
    tileCollapsed = true;
  }
  for (WordCard* card : world().FindObjectsOfType<WordCard>())
    AddShrinkTarget(&card->gameObject(), targets, unique);
  for (GameObject* popup : world().FindObjectsWithTag("Popup")) AddShrinkTarget(popup, targets, unique);

  if (targets.empty() && !barMoved && !scoreMoved && !tileCollapsed) {
    // Nothing to animate: the fresh board looks the same, so reload at once.
    RestartCurrentScene();
    co_return;
  }

  SoundManager::Play(SfxID::LevelClearingSound, 1);
  for (GameObject* t : targets) {
    // A popup's flight is one of these: killing it also keeps its point from landing.
    tm.KillTarget(t);
    tween::Scale(tm, *t, 0.0f, duration).SetEase(restartShrinkEase);
  }
  co_await Seconds{duration};
  // The flag stays set: this controller goes with the scene.
  RestartCurrentScene();
}

void GameManager::AddShrinkTarget(GameObject* candidate, std::vector<GameObject*>& targets,
                                  std::set<GameObject*>& uniqueTargets) {
  if (!candidate || !candidate->activeInHierarchy()) return;
  if (!uniqueTargets.insert(candidate).second) return;
  targets.push_back(candidate);
}

void GameManager::CaptureRestartTileCornerSnapshot() {
  auto& snapshot = RestartTileCornerSnapshot();
  snapshot.clear();
  for (auto& [cell, c] : _backgroundTiles) {
    TileCornerController* tc = c.get();
    if (!tc || tc->rectangles.empty()) continue;
    std::vector<std::array<float, 4>> radii(tc->rectangles.size(), std::array<float, 4>{0, 0, 0, 0});
    bool any = false;
    for (size_t k = 0; k < tc->rectangles.size(); ++k)
      if (RoundedRect* r = tc->rectangles[k].get()) {
        radii[k] = r->cornerRadii;
        any = true;
      }
    if (any) snapshot[cell] = std::move(radii);
  }
  hasRestartTileCornerSnapshot = !snapshot.empty();
}

bool GameManager::ApplyRestartTileCornerSnapshotIfAvailable() {
  auto& snapshot = RestartTileCornerSnapshot();
  bool applied = false;
  if (hasRestartTileCornerSnapshot && !snapshot.empty()) {
    for (auto& [cell, c] : _backgroundTiles) {
      TileCornerController* tc = c.get();
      if (!tc) continue;
      auto it = snapshot.find(cell);
      if (it == snapshot.end()) continue;
      const size_t n = std::min(tc->rectangles.size(), it->second.size());
      for (size_t k = 0; k < n; ++k)
        if (RoundedRect* r = tc->rectangles[k].get()) {
          r->cornerRadii = it->second[k];
          applied = true;
        }
    }
  }
  // Used once: a later reload without a shrink starts from settled corners.
  snapshot.clear();
  hasRestartTileCornerSnapshot = false;
  return applied;
}

void GameManager::AnimateExpandedTileForRestart(TileCornerController& tileController, float duration) {
  TweenManager& tm = world().tweens();
  GameObject& tile = tileController.gameObject();
  bool tweened = false;
  for (auto& ref : tileController.rectangles) {
    RoundedRect* rect = ref.get();
    if (!rect) continue;
    // Width and height apart, so the tile folds into its centre.
    TweenRectSize(tm, *rect, true, 0.0f, duration).SetEase(restartShrinkEase);
    TweenRectSize(tm, *rect, false, 0.0f, duration).SetEase(restartShrinkEase);
    tweened = true;
  }
  if (!tweened) {
    tm.KillTarget(&tile);
    tween::Scale(tm, tile, 0.0f, duration).SetEase(restartShrinkEase);
  }
  DestroyAfter(tm, tile, duration);
}

void GameManager::CacheActivationIndicatorRestartTemplate() {
  if (_activationIndicatorRestartTemplate) return;
  ActivationIndicator* source = nullptr;
  for (ActivationIndicator* ind : world().FindObjectsOfType<ActivationIndicator>(true))
    // One on its way out would be copied without its indicator.
    if (!ind->IsDestroyRequested() && !ind->IsActivated()) {
      source = ind;
      break;
    }
  if (!source) return;
  if (GameObject* copy = CloneInactive(world(), source->gameObject(), &gameObject()))
    _activationIndicatorRestartTemplate = copy->GetRef();
}

void GameManager::SpawnActivationIndicatorUnderlayForRestart(TileCornerController& tileController) {
  if (!_activationIndicatorRestartTemplate) CacheActivationIndicatorRestartTemplate();
  GameObject* tpl = _activationIndicatorRestartTemplate.get();
  if (!tpl) return;
  GameObject& tile = tileController.gameObject();
  GameObject* underlay = CloneInactive(world(), *tpl, tile.parent());
  if (!underlay) return;
  // Placed before it wakes, so the indicator takes this as its rest rotation.
  const Vec3 p = tile.Position();
  underlay->SetPosition({p.x, p.y, p.z - kUnderlayDepthOffset});
  underlay->SetEulerAngles(tile.EulerAngles());
  underlay->SetLocalScale(tile.LocalScale());
  for (Collider* col : underlay->GetComponents<Collider>())
    if (!col->Is3D()) col->SetEnabled(false);
  underlay->SetActive(true);
  // At rest: it only marks the cell as locked again until the reload.
  for (ActivationIndicator* ind : underlay->GetComponents<ActivationIndicator>()) ind->SetWobble(false);
}

void GameManager::HideBoardElementsInstantly() {
  TweenManager& tm = world().tweens();
  for (auto& [cell, ci] : _grid) {
    if (TextLabel* l = ci.letterLabel.get()) {
      tm.KillTarget(l);
      l->SetColor(l->GetColor().WithAlpha(0));
    }
    if (TextLabel* c = ci.countLabel.get()) {
      tm.KillTarget(c);
      c->SetColor(c->GetColor().WithAlpha(0));
    }
  }
  for (auto& p : _previewLetters)
    if (GameObject* o = p.get()) o->SetActive(false);
  tm.Kill(POPUP_ID);
  for (GameObject* popup : world().FindObjectsWithTag("Popup")) {
    tm.KillTarget(popup);
    popup->SetLocalScale({0, 0, 0});
  }
  CaptureRestartTileCornerSnapshot();
  for (const Cell& cell : _expandedCells) {
    auto it = _backgroundTiles.find(cell);
    if (it == _backgroundTiles.end()) continue;
    TileCornerController* tc = it->second.get();
    if (!tc) continue;
    SpawnActivationIndicatorUnderlayForRestart(*tc);
    tc->gameObject().SetActive(false);
  }
  if (WordSelector::Instance())
    for (WordCard* card : world().FindObjectsOfType<WordCard>()) card->gameObject().SetActive(false);
  if (BarManager* bar = barManager.get()) {
    bar->StopPulseLoop();
    bar->RestoreFill(0, false);
  }
  if (endlessMode)
    if (EndlessScoreManager* score = EndlessScoreManager::Instance()) score->RestoreState(0, false, true);
}

}  // namespace qs::game
