// Worn-out letters: the shrink, the removal disc that flies to the card
// stack, and the overflow discs that land on letters.
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/board/LetterVisuals.h"
#include "game/words/WordSelector.h"

namespace qs::game {

namespace {
void DealNextCard() {
  if (WordSelector* ws = WordSelector::Instance()) ws->AddNextWord();
}
}  // namespace

void GameManager::RemoveLetterWithDisc(Cell cell, float discDelay) {
  auto it = _grid.find(cell);
  if (it == _grid.end()) return;
  GameObject* o = it->second.go.get();
  const Vec3 from = o ? o->Position() : CellCenterWS(cell, placedZ);
  Ref<GameManager> self = RefTo<GameManager>();
  ShrinkAndRemove(&it->second, cell, [self, from, discDelay] {
    if (GameManager* gm = self.get()) gm->SpawnRemovalDisc(from, DealNextCard, discDelay);
  });
}

void GameManager::ShrinkAndRemove(CellInfo* ci, Cell cell, std::function<void()> onDone) {
  GameObject* o = ci ? ci->go.get() : nullptr;
  if (!o) {
    // A letter whose object is already gone still leaves the board; kept, it
    // would block its cell for the rest of the run.
    if (ci) {
      _grid.erase(cell);
      ++_boardVersion;
    }
    if (onDone) onDone();
    return;
  }
  TweenManager& tm = world().tweens();
  tm.KillTarget(o);
  Ref<GameManager> self = RefTo<GameManager>();
  Ref<GameObject> letter = o->GetRef();
  Ref<TextLabel> count = ci->countLabel;
  tween::Scale(tm, *o, 0.0f, letterShrinkDur)
      .SetEase(letterShrinkEase)
      .OnComplete([self, letter, count, cell, onDone = std::move(onDone)] {
        GameManager* gm = self.get();
        if (!gm) return;
        World& w = gm->world();
        if (TextLabel* c = count.get()) w.Destroy(&c->gameObject());
        if (GameObject* g = letter.get()) w.Destroy(g);
        // Only this letter's entry: never one that took its cell since.
        if (auto it = gm->_grid.find(cell); it != gm->_grid.end() && it->second.go == letter) {
          gm->_grid.erase(it);
          ++gm->_boardVersion;
        }
        if (onDone) onDone();
      });
}

void GameManager::SpawnRemovalDisc(Vec3 startWS, std::function<void()> onArrive, float delay) {
  WordSelector* ws = WordSelector::Instance();
  if (!removalDiscTemplate || !ws) {
    if (onArrive) onArrive();
    return;
  }
  const Vec3 target = ws->GetSpawnPointWS();
  GameObject* disc = SceneLoader::Instantiate(world(), removalDiscTemplate);
  if (!disc) {
    if (onArrive) onArrive();
    return;
  }
  disc->SetPosition({startWS.x, startWS.y, -0.2f});
  disc->SetLocalEulerAngles({0, 0, 0});
  disc->SetLocalScale({0, 0, 0});
  TweenManager& tm = world().tweens();
  Sequence seq = tm.NewSequence().SetTarget(disc, disc->Life());
  if (delay > 0) seq.AppendInterval(delay);
  seq.Append(tween::Scale(tm, *disc, 1.0f, discGrowDur).SetEase(discGrowEase));
  seq.Append(tween::Move(tm, *disc, {target.x, target.y, -0.2f}, discFlightDur).SetEase(discEase));
  seq.Append(tween::Scale(tm, *disc, 0.0f, discShrinkDur).SetEase(discShrinkEase));
  Ref<GameObject> ref = disc->GetRef();
  World* w = &world();
  seq.OnComplete([ref, w, onArrive = std::move(onArrive)] {
    if (GameObject* g = ref.get()) w->Destroy(g);
    if (onArrive) onArrive();
  });
}

std::vector<Cell> GameManager::GetDiscTargetsPlanned(int discCount) {
  std::vector<Cell> pool;
  for (const auto& [cell, ci] : _grid)
    for (int k = 0; k < 3 - ci.overlap; ++k) pool.push_back(cell);
  if (pool.empty()) return pool;
  // A shuffle draws from its own fresh generator, never the shared source.
  std::mt19937 gen = SharedRandom().NewGenerator();
  for (size_t i = 0; i < pool.size(); ++i) {
    const size_t j = i + size_t(UniformBelow(gen, uint32_t(pool.size() - i)));
    std::swap(pool[i], pool[j]);
  }
  if (discCount >= 0 && size_t(discCount) < pool.size()) pool.resize(size_t(discCount));
  return pool;
}

void GameManager::ApplyDotHit(Cell cell) {
  auto it = _grid.find(cell);
  if (it == _grid.end()) return;
  CellInfo& ci = it->second;
  ++ci.overlap;
  PlayUseSound(ci.overlap);
  if (ci.overlap >= 3) {
    RemoveLetterWithDisc(cell, 0);
  } else if (ci.overlap == 2) {
    OnLetterUsedTwice(ci);
  }
  if (WordSelector* ws = WordSelector::Instance()) ws->RefreshCardStates();
  RequestStateCheck();
}

}  // namespace qs::game
