// Writing a drawn word onto the board, the pulse along it and the point
// popups that carry its score to the bar.
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/board/LetterVisuals.h"
#include "game/progress/BarManager.h"

namespace qs::game {

void GameManager::PlayUseSound(int newCount) {
  SoundManager::Play(newCount <= 1   ? SfxID::LetterPlace
                     : newCount == 2 ? SfxID::LetterOver
                                     : SfxID::LetterRemove,
                     1);
}

void GameManager::OnLetterUsedTwice(CellInfo& ci) {
  if (TextLabel* l = ci.letterLabel.get()) SetLabelColor(*l, overlapHighlightColor);
  if (TextLabel* c = ci.countLabel.get()) SetLabelText(*c, "");
  ShowCrossedMark(ci);
}

CellInfo& GameManager::AddPlacedLetter(Cell cell, char16_t c, int overlap) {
  CellInfo ci;
  ci.letter = c;
  ci.overlap = overlap;
  const Color color = overlap > 1 ? overlapHighlightColor : placedLetterColor;
  if (GameObject* o = CreateLetterObject(c, cell, placedZ, placedSorting, color)) {
    ci.go = o->GetRef();
    ci.letterLabel = FirstLabel(*o);
    ci.countLabel = AttachCountLabel(*o, countTextTemplate, placedCountColor);
  }
  ++_boardVersion;
  CellInfo& placed = _grid[cell] = std::move(ci);
  ShowCrossedMark(placed);
  return placed;
}

int GameManager::CommitPreviewToGrid(const std::vector<Cell>& placedPath) {
  if (!_currentWord) return 0;
  _moveToCapture = true;
  const std::u16string& word = *_currentWord;
  int removed = 0;
  int processed = 0;
  for (size_t i = 0; i < placedPath.size() && i < word.size(); ++i, ++processed) {
    const Cell cell = placedPath[i];
    const char16_t c = word[i];
    auto it = _grid.find(cell);
    if (it != _grid.end()) {
      CellInfo& ci = it->second;
      ++ci.overlap;
      PlayUseSound(ci.overlap);
      if (ci.overlap >= 3) {
        RemoveLetterWithDisc(cell, discWaveDelay * float(removed));
        ++removed;
      } else if (ci.overlap == 2) {
        OnLetterUsedTwice(ci);
      }
    } else {
      AddPlacedLetter(cell, c, 1);
      SoundManager::Play(SfxID::LetterPlace, 1);
    }
  }
  if (endlessMode && removed > 0) NotifyLettersRemoved(removed, removed == int(placedPath.size()));
  return processed;
}

void GameManager::PlayPlacedWave(const std::vector<Cell>& cells) {
  TweenManager& tm = world().tweens();
  Sequence seq = tm.NewSequence().SetTarget(this, Life());
  bool any = false;
  for (size_t i = 0; i < cells.size(); ++i) {
    auto it = _grid.find(cells[i]);
    if (it == _grid.end() || it->second.overlap > 2) continue;
    GameObject* o = it->second.go.get();
    if (!o) continue;
    const float peak = it->second.overlap == 1 ? letterPulsePeak : letterPulsePeakOvlp;
    const float half = letterPulseTime * 0.5f;
    const Ease easeIn = letterPulseEaseIn;
    Tween up = tween::Scale(tm, *o, peak, half).SetEase(letterPulseEaseOut);
    up.OnStart([] { SoundManager::Play(SfxID::LetterPulse, 1); });
    Ref<GameObject> ref = o->GetRef();
    up.OnComplete([ref, half, easeIn, &tm] {
      if (GameObject* g = ref.get()) tween::Scale(tm, *g, 1.0f, half).SetEase(easeIn);
    });
    seq.Insert(letterWaveDelay * float(i), up);
    any = true;
  }
  if (!any) seq.Kill();
}

void GameManager::LaunchPointPopups(const std::vector<Cell>& cells) {
  BarManager* bar = barManager.get();
  if (!bar) return;
  const int f = bar->nextFillIndex;
  const int n = bar->SegmentCount();
  if (n <= 0) return;
  TweenManager& tm = world().tweens();
  bool left = true;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Vec3 start = CellCenterWS(cells[i], placedZ);
    const Vec3 target = bar->GetSegmentCenterWS(int((size_t(f) + i) % size_t(n)));
    GameObject* popup = popupTemplate ? SceneLoader::Instantiate(world(), popupTemplate) : nullptr;
    if (!popup) continue;
    popup->SetPosition(start);
    popup->SetLocalEulerAngles({0, 0, 0});
    popup->SetLocalScale({0, 0, 0});
    SetOwnLabelText(*popup, "+1");

    // The arc bends to one side of the flight: p is the right-hand normal.
    Vec3 d = target - start;
    const float dl = d.Length();
    d = dl > 1e-5f ? d / dl : Vec3{0, 0, 0};
    Vec3 p{d.y, -d.x, 0};  // d x (0, 0, 1)
    const float pl = p.Length();
    p = pl > 1e-5f ? p / pl : Vec3{0, 0, 0};
    const float s = left ? -popupArcOffset : popupArcOffset;
    const Vec3 arc = (start + target) * 0.5f + p * s;
    const Vec3 points[2] = {arc, target};

    Ref<GameObject> ref = popup->GetRef();
    const bool endless = endlessMode;
    Sequence seq = tm.NewSequence().SetId(POPUP_ID).SetTarget(popup, popup->Life());
    seq.AppendInterval(popupSpawnDelay * float(i));
    seq.AppendCallback([] { SoundManager::Play(SfxID::PopupSpawn, 1); });
    seq.Append(tween::Scale(tm, *popup, 1.0f, popupGrowDur).SetEase(popupGrowEase));
    seq.Join(
        tween::Path(tm, *popup, std::span<const Vec3>(points, 2), popupFlightDur, 10).SetEase(popupEase));
    seq.Append(tween::Scale(tm, *popup, 0.0f, popupShrinkDur).SetEase(popupShrinkEase));
    World* w = &world();
    seq.OnComplete([ref, endless, w] {
      SoundManager::Play(SfxID::PopupArrive, 1);
      if (GameManager* gm = GameManager::Instance())
        if (BarManager* b = gm->BarMgr()) b->AddPoints(1);
      if (endless) AddScorePoint();
      if (GameObject* g = ref.get()) w->Destroy(g);
    });
    if (_isLevelUpPause) seq.Pause();
    if (popupFlipSide) left = !left;
  }
}

}  // namespace qs::game
