#include "game/words/WordSelector.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/EndlessAchievementController.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/progress/BarManager.h"
#include "game/ui/ButtonHolder.h"
#include "game/words/CardStack.h"
#include "game/words/LetterPicker.h"
#include "game/words/SelectionIndicator.h"
#include "game/words/WordCard.h"

namespace qs::game {

namespace {

// How many words the queue draws before it accepts one that repeats a card.
constexpr int kUniqueWordTries = 100;

bool ScreenTransitionRunning() { return hooks::ScreenTransitionRunning(); }

}  // namespace

WordSelector* WordSelector::Instance() { return SingleInstance<WordSelector>::Get(); }

void WordSelector::ReadFields(FieldReader& f) {
  f("startWaveDelay", startWaveDelay);
  f.TemplateField("wordCardTemplate", wordCardTemplate);
  f("groundY", groundY)("verticalStep", verticalStep)("fallDur", fallDur)("fallEase", fallEase)(
      "cardZoomOutDur", cardZoomOutDur)("cardZoomOutEase", cardZoomOutEase)("cardZoomDur", cardZoomDur)(
      "cardZoomEase", cardZoomEase)("minSpawnRotation", minSpawnRotation)(
      "maxSpawnRotation", maxSpawnRotation)("startingWordCount", startingWordCount)(
      "maxActiveWords", maxActiveWords)("shakeDur", shakeDur)("shakeStrength", shakeStrength)("shakeVibrato",
                                                                                              shakeVibrato);
}

// --- lifecycle ---

void WordSelector::Awake() {
  if (!SingleInstance<WordSelector>::ClaimOrDestroyObject(*this)) return;
  ButtonHolder* holder = world().FindObjectOfType<ButtonHolder>();
  if (!holder) {
    SetEnabled(false);  // nowhere to stack cards: the queue deals nothing
    return;
  }
  spawnRoot = holder->gameObject().GetRef();
  FindHighestSpawnPoint();
}

void WordSelector::Start() { StartRoutine(StartOfRun()); }

void WordSelector::OnDestroy() { SingleInstance<WordSelector>::Release(*this); }

Routine WordSelector::StartOfRun() {
  for (;;) {
    if (ScreenTransitionRunning()) {
      co_await NextFrame{};
      continue;
    }
    // The board restores a saved run on its first frame, and the restore
    // hands us the saved cards. When the board comes later in the scene than
    // the queue, its first frame has not run yet: wait for it, or the start
    // wave would deal fresh cards over a restored run.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->IsActiveAndEnabled() && !gm->Started()) {
      co_await NextFrame{};
      continue;
    }
    break;
  }
  startWaveBegun_ = true;
  StartRoutine(StartWave());
}

Routine WordSelector::StartWave() {
  if (_hasSaveToRestore && _restoredCardWords && (!_restoredCardWords->empty() || _keepEmptyHand)) {
    _hasSaveToRestore = false;
    const std::vector<std::u16string> words = std::move(*_restoredCardWords);
    _restoredCardWords.reset();
    for (const auto& w : words) SpawnCardWithWord(w, true);
    startWaveDone_ = true;
    co_return;
  }
  const int n = std::min(startingWordCount, maxActiveWords);
  // Card k is due startWaveDelay x k after the first, counted from the
  // wave's start rather than from card to card: a wait that ends a frame late
  // through rounding then costs that one card a frame instead of shifting
  // every later card.
  const double start = world().time().TimeSinceStart();
  for (int i = 0; i < n; ++i) {
    AddNextWord();
    const double due = start + double(startWaveDelay) * double(i + 1) - 1e-6;
    co_await Until{[this, due] { return world().time().TimeSinceStart() >= due; }};
  }
  startWaveDone_ = true;
}

// --- dealing ---

void WordSelector::AddNextWord() {
  if (!spawnRoot) return;
  // The chosen spawn point may have been destroyed since (a card can be it).
  if (!cardSpawnPoint) FindHighestSpawnPoint();
  if (!cardSpawnPoint) return;
  if (int(_cards.size()) >= maxActiveWords) {
    if (GameManager* gm = GameManager::Instance(); gm && gm->EndlessMode())
      if (auto* ach = EndlessAchievementController::Instance()) ach->NotifyOverflowBounce();
    LaunchOverflowWave(1);
    return;
  }
  const std::u16string word = PickUniqueWord();
  if (word.empty()) {
    RequestBoardCheck();
    return;
  }
  WordCard* card = CreateCard(word, true);
  if (!card) return;
  const int slot = int(_cards.size()) - 1;
  RefreshCardStates();
  AnimateIntoSlot(*card, slot);
}

void WordSelector::SpawnCardWithWord(const std::u16string& word, bool skipAnimation) {
  if (!spawnRoot || !cardSpawnPoint || word.empty()) return;
  WordCard* card = CreateCard(word, !skipAnimation);
  if (!card) return;
  const int slot = int(_cards.size()) - 1;
  RefreshCardStates();
  if (skipAnimation) {
    card->SetInteractable(true);
    UpdateAllCardCorners();
    RequestBoardCheck();
  } else {
    AnimateIntoSlot(*card, slot);
  }
}

WordCard* WordSelector::CreateCard(const std::u16string& word, bool animated) {
  GameObject* root = spawnRoot.get();
  if (!root || !wordCardTemplate) return nullptr;
  GameObject* o = SceneLoader::Instantiate(world(), wordCardTemplate, root);
  if (!o) return nullptr;
  WordCard* card = o->GetComponent<WordCard>();
  if (!card) {
    world().Destroy(o);
    return nullptr;
  }
  const int slot = int(_cards.size());
  if (animated) {
    SoundManager::Play(SfxID::CardSpawn, 1);
    o->SetLocalPosition(root->InverseTransformPoint(GetSpawnPointWS()));
    o->SetLocalScale({0, 0, 0});
    const float r = SharedRandom().Range(minSpawnRotation, maxSpawnRotation);
    o->SetLocalEulerAngles({0, 0, alternateRotation ? -r : r});
    alternateRotation = !alternateRotation;
  } else {
    o->SetLocalPosition(SlotLocalPosition(slot));
    o->SetLocalScale({1, 1, 1});
    o->SetLocalEulerAngles({0, 0, 0});
  }
  card->Init(word);
  card->SetInteractable(false);
  _cards.push_back(card->RefTo<WordCard>());
  if (GameManager* gm = GameManager::Instance(); gm && gm->EndlessMode())
    if (auto* ach = EndlessAchievementController::Instance()) ach->NotifyWordCardAddedToStack();
  return card;
}

void WordSelector::AnimateIntoSlot(WordCard& card, int slot) {
  TweenManager& tm = world().tweens();
  GameObject& o = card.gameObject();
  Sequence seq = tm.NewSequence().SetTarget(&o, o.Life());
  seq.Append(tween::MoveLocal(tm, o, SlotLocalPosition(slot), fallDur).SetEase(fallEase));
  seq.Join(tween::Scale(tm, o, 1.0f, cardZoomDur).SetEase(cardZoomEase));
  seq.Join(tween::RotateLocal(tm, o, {0, 0, 0}, fallDur).SetEase(fallEase));
  Ref<WordCard> ref = card.RefTo<WordCard>();
  Ref<WordSelector> self = RefTo<WordSelector>();
  seq.OnComplete([ref, self] {
    if (WordCard* c = ref.get()) c->SetInteractable(true);
    if (WordSelector* s = self.get()) s->OnCardSettled();
  });
}

void WordSelector::OnCardSettled() {
  UpdateAllCardCorners();
  RequestBoardCheck();
}

void WordSelector::RequestBoardCheck() {
  if (GameManager* gm = GameManager::Instance()) gm->RequestStateCheck();
}

std::u16string WordSelector::PickUniqueWord() {
  LetterPicker* lp = LetterPicker::Instance();
  if (!lp) return u"WORD";
  auto next = [lp] {
    std::optional<std::u16string> w = lp->GetRandomWord();
    return w ? std::move(*w) : std::u16string();
  };
  for (int i = 0; i < kUniqueWordTries; ++i) {
    std::u16string w = next();
    const bool onACard = std::any_of(_cards.begin(), _cards.end(), [&](const Ref<WordCard>& c) {
      const WordCard* card = c.get();
      return card && card->Word() == w;
    });
    if (!onACard) return w;
  }
  return next();
}

// --- selection and states ---

void WordSelector::OnCardClicked(WordCard* card) {
  if (!card || ScreenTransitionRunning()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsGameFinished() || gm->IsExternalInputBlocked()) return;
  if (!card->IsInteractable() || gm->IsInActivationMode()) return;
  // A card that has left the stack (used, zooming out) is never picked again.
  if (std::find(_cards.begin(), _cards.end(), card) == _cards.end()) return;
  _selectedCard = card->RefTo<WordCard>();
  SoundManager::Play(SfxID::CardSelect, 1);
  gm->SetCurrentWord(std::optional<std::u16string>(card->Word()));
  RefreshCardStates();
}

void WordSelector::RefreshCardStates() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsGameFinished()) return;
  WordCard* selected = _selectedCard.get();
  bool selectedPlaceable = false;
  for (size_t i = 0; i < _cards.size(); ++i) {
    WordCard* c = _cards[i].get();
    if (!c) continue;
    const bool placeable = gm->IsInActivationMode() || gm->CanPlaceWord(std::u16string_view(c->Word()));
    c->SetCross(!placeable);
    c->SetBold(c == selected && placeable);
    if (c == selected && placeable) selectedPlaceable = true;
  }
  // Never hidden here: a selected card that stopped fitting keeps its marker
  // until it is used.
  if (selectedPlaceable)
    if (SelectIndicatorController* ind = SelectIndicatorController::Instance()) ind->ShowAt(selected);
}

int WordSelector::CountPlaceable() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return 0;
  int n = 0;
  for (const auto& ref : _cards)
    if (WordCard* c = ref.get(); c && gm->CanPlaceWord(std::u16string_view(c->Word()))) ++n;
  return n;
}

void WordSelector::RemoveSelectedCard() {
  WordCard* card = _selectedCard.get();
  if (!card) {
    _selectedCard.reset();
    return;
  }
  auto it = std::find(_cards.begin(), _cards.end(), card);
  if (it == _cards.end()) {
    _selectedCard.reset();
    return;
  }
  if (SelectIndicatorController* ind = SelectIndicatorController::Instance()) ind->Hide();
  _selectedCard.reset();
  _cards.erase(it);
  // Used up: it must not be clicked while it zooms out.
  card->SetInteractable(false);
  FindHighestSpawnPoint(&card->gameObject());

  TweenManager& tm = world().tweens();
  GameObject& used = card->gameObject();
  Ref<GameObject> usedRef = used.GetRef();
  Ref<WordSelector> self = RefTo<WordSelector>();
  Sequence seq = tm.NewSequence().SetTarget(this, Life());
  seq.Append(tween::Scale(tm, used, 0.0f, cardZoomOutDur).SetEase(cardZoomOutEase));
  seq.AppendCallback([self, usedRef] {
    WordSelector* s = self.get();
    if (!s) return;
    if (GameObject* g = usedRef.get()) s->world().Destroy(g);
    TweenManager& m = s->world().tweens();
    const std::vector<WordCard*> cards = s->Cards();
    for (size_t i = 0; i < cards.size(); ++i) {
      WordCard* c = cards[i];
      c->SetInteractable(false);
      Ref<WordCard> ref = c->RefTo<WordCard>();
      tween::MoveLocal(m, c->gameObject(), s->SlotLocalPosition(int(i)), s->fallDur)
          .SetEase(s->fallEase)
          .OnComplete([ref] {
            if (WordCard* wc = ref.get()) wc->SetInteractable(true);
          });
    }
  });
  seq.AppendInterval(fallDur);
  seq.OnComplete([self] {
    if (WordSelector* s = self.get()) {
      s->RefreshCardStates();
      s->UpdateAllCardCorners();
      s->RequestBoardCheck();
    }
  });
}

void WordSelector::UpdateAllCardCorners() {
  // Only tweens start here, so the live cards are walked in place.
  const size_t n =
      size_t(std::count_if(_cards.begin(), _cards.end(), [](const auto& c) { return c.get() != nullptr; }));
  size_t i = 0;
  for (const auto& ref : _cards)
    if (WordCard* c = ref.get()) {
      c->UpdateMyCorners(i == n - 1, i == 0);
      ++i;
    }
}

// --- the overflow bounce ---

void WordSelector::LaunchOverflowWave(int discCount) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const Vec3 spawnWS = GetSpawnPointWS();
  TweenManager& tm = world().tweens();
  tm.Kill(SHAKE_ID, true);
  if (GameObject* root = spawnRoot.get())
    tween::ShakePosition(tm, *root, shakeDur, {shakeStrength.x, shakeStrength.y, 0}, shakeVibrato, 90, true)
        .SetEase(Ease::OutQuad)
        .SetId(SHAKE_ID);
  SoundManager::Play(SfxID::WordCardShake, 1);

  const std::vector<Cell> targets = PlanDiscTargets(*gm, discCount);
  BarManager* bar = gm->BarMgr();
  for (int k = 0; k < discCount; ++k) {
    std::optional<Cell> cell;
    Vec3 target;
    if (size_t(k) < targets.size()) {
      cell = targets[size_t(k)];
      target = gm->CellCenterWS(*cell, gm->placedZ);
    } else if (bar) {
      target = bar->GetSegmentCenterWS(bar->nextFillIndex);
    } else {
      target = gm->gameObject().Position();
    }
    GameObject* disc =
        gm->removalDiscTemplate ? SceneLoader::Instantiate(world(), gm->removalDiscTemplate) : nullptr;
    if (!disc) {
      // Without a disc to fly, the bounce still lands, as a removal without a
      // disc still deals its card.
      DiscLanded(cell);
      continue;
    }
    disc->SetPosition({spawnWS.x, spawnWS.y, 0});
    disc->SetLocalScale({0, 0, 0});
    SoundManager::Play(SfxID::DiscSpawn, 1);
    Sequence seq = tm.NewSequence().SetTarget(disc, disc->Life());
    seq.Insert(0, tween::Scale(tm, *disc, 1.0f, gm->discGrowDur).SetEase(gm->discGrowEase));
    seq.Insert(gm->discWaveDelay * float(k),
               tween::Move(tm, *disc, target, gm->discFlightDur).SetEase(gm->discEase));
    seq.Append(tween::Scale(tm, *disc, 0.0f, gm->discShrinkDur).SetEase(gm->discShrinkEase));
    Ref<GameObject> discRef = disc->GetRef();
    Ref<WordSelector> self = RefTo<WordSelector>();
    World* w = &world();
    seq.OnComplete([self, discRef, cell] {
      if (WordSelector* s = self.get()) {
        std::erase_if(s->_pendingHits, [&](const PendingHit& h) { return h.disc == discRef; });
        s->DiscLanded(cell);
      }
    });
    // Landed or killed in flight (the win and the restart kill the discs
    // bound for the bar): either way the disc goes.
    seq.OnKill([discRef, w] {
      GameObject* d = discRef.get();
      if (d && !d->IsDestroyRequested()) w->Destroy(d);
    });
    if (cell) _pendingHits.push_back({*cell, discRef});
    if (!cell) {
      // Bound for the bar: it waits out a level-up pause like the point popups,
      // also when it is thrown during the pause.
      seq.SetId(GameManager::POPUP_ID);
      if (gm->IsLevelUpPause()) seq.Pause();
    }
  }
}

std::vector<Cell> WordSelector::PlanDiscTargets(GameManager& gm, int discCount) {
  // The board plans from the letters' uses so far. Discs of earlier bounces
  // that are still in the air will hit too, so their cells are taken out of
  // the plan first: however fast bounces follow each other, no letter is
  // planned more hits than it can take. Taking one entry of a cell out of a
  // shuffled plan leaves the rest just as shuffled.
  std::erase_if(_pendingHits, [](const PendingHit& h) { return !h.disc; });
  std::vector<Cell> plan = gm.GetDiscTargetsPlanned(std::numeric_limits<int>::max());
  for (const PendingHit& h : _pendingHits)
    if (auto it = std::find(plan.begin(), plan.end(), h.cell); it != plan.end()) plan.erase(it);
  if (discCount >= 0 && size_t(discCount) < plan.size()) plan.resize(size_t(discCount));
  return plan;
}

void WordSelector::DiscLanded(std::optional<Cell> cell) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (cell) {
    // A letter already on its way out (a word passed over it meanwhile) takes
    // no further hit; the hit is dropped like one on an emptied cell.
    auto it = gm->Grid().find(*cell);
    if (it != gm->Grid().end() && it->second.overlap >= 3) return;
    SoundManager::Play(SfxID::DiscHitLetter, 1);
    gm->ApplyDotHit(*cell);
  } else {
    SoundManager::Play(SfxID::DiscScore, 1);
    if (BarManager* bar = gm->BarMgr()) bar->AddPoints(1);
  }
}

// --- the stack ---

Vec3 WordSelector::GetSpawnPointWS() const {
  if (GameObject* p = cardSpawnPoint.get()) return p->Position();
  if (GameObject* r = spawnRoot.get()) return r->Position();
  return {0, 0, 0};
}

void WordSelector::FindHighestSpawnPoint() { FindHighestSpawnPoint(nullptr); }

void WordSelector::FindHighestSpawnPoint(const GameObject* exclude) {
  GameObject* root = spawnRoot.get();
  if (!root) return;
  GameObject* best = nullptr;
  float bestY = std::numeric_limits<float>::lowest();
  for (GameObject* ch : root->Children()) {
    // A card on its way out is never chosen: it is about to be destroyed.
    if (ch == exclude || ch->IsDestroyRequested() || !ch->activeInHierarchy()) continue;
    const float y = ch->Position().y;
    if (!best || y > bestY) {
      best = ch;
      bestY = y;
    }
  }
  cardSpawnPoint = (best ? best : root)->GetRef();
}

std::vector<WordCard*> WordSelector::Cards() const {
  std::vector<WordCard*> out;
  out.reserve(_cards.size());
  for (const auto& c : _cards)
    if (WordCard* card = c.get()) out.push_back(card);
  return out;
}

WordCard* WordSelector::SelectedCard() const { return _selectedCard.get(); }

void WordSelector::FadeOutAllUIElements(float duration) {
  const std::vector<WordCard*> cards = Cards();
  for (WordCard* c : cards) c->FadeOut(duration);
  GameObject* root = spawnRoot.get();
  if (!root) return;
  TweenManager& tm = world().tweens();
  for (RoundedRect* rect : root->GetComponentsInChildren<RoundedRect>(false)) {
    if (!rect->enabled()) continue;
    const bool ofACard = std::any_of(cards.begin(), cards.end(), [rect](const WordCard* c) {
      return std::find(c->rectangles.begin(), c->rectangles.end(), rect) != c->rectangles.end();
    });
    if (!ofACard) tween::Fade(tm, *rect, 0.0f, duration);
  }
}

// --- run snapshot ---

std::vector<std::u16string> WordSelector::GetCardWords() const {
  std::vector<std::u16string> words;
  GetCardWords(words);
  return words;
}

void WordSelector::GetCardWords(std::vector<std::u16string>& out) const {
  // Room for a full hand: the hand grows with play, and the list is refilled
  // on every settled board.
  out.reserve(std::max(_cards.size(), size_t(std::max(maxActiveWords, 0))));
  size_t n = 0;
  for (const auto& c : _cards) {
    const WordCard* card = c.get();
    if (!card) continue;
    if (n < out.size())
      out[n].assign(card->Word());
    else
      out.push_back(card->Word());
    ++n;
  }
  out.resize(n);
}

void WordSelector::PrepareRestore(const std::vector<std::u16string>& words, bool altRotation,
                                  bool keepEmptyHand) {
  _restoredCardWords = words;
  _hasSaveToRestore = true;
  _keepEmptyHand = keepEmptyHand;
  alternateRotation = altRotation;
}

// --- registration ---

void RegisterCardComponents() {
  ComponentRegistry& r = ComponentRegistry::Get();
  r.Register<WordSelector>("WordSelector");
  r.Register<WordCard>("WordCard");
  r.Register<CardStack>("CardStack");
  r.Register<SelectIndicatorController>("SelectIndicatorController");
  r.Register<ButtonHolder>("ButtonHolder");
}

}  // namespace qs::game
