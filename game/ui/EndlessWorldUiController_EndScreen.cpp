// The end screen: it drops in over the board when a run is lost, shows the
// final score under a rocking status line, and play again lifts it away and
// restarts through the board shrink.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/options/PlayerOptions.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {

namespace {

std::string Lower(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Spaces out, lower case: "Score Text Shadow" and "scoretextshadow" are one name.
std::string Normalised(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != ' ') s.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  return s;
}

bool NormalisedIsOneOf(std::string_view name, std::initializer_list<const char*> names) {
  if (name.empty()) return false;
  const std::string n = Normalised(name);
  return std::any_of(names.begin(), names.end(), [&](const char* x) { return n == x; });
}

bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Every text label of the end screen, inactive ones included, in hierarchy order.
std::vector<TextLabel*> EndScreenLabels(const GameObject& screen) {
  return screen.GetComponentsInChildren<TextLabel>(true);
}

// The four-step preference among status-label candidates: a sibling of the
// anchor that is active, any sibling, any active one, the first.
TextLabel* PreferSibling(const std::vector<TextLabel*>& candidates, const GameObject* anchorParent,
                         bool haveAnchor) {
  TextLabel *sibling = nullptr, *active = nullptr, *first = nullptr;
  for (TextLabel* l : candidates) {
    const GameObject& o = l->gameObject();
    const bool isSibling = haveAnchor && o.parent() == anchorParent;
    if (isSibling && o.activeInHierarchy()) return l;
    if (isSibling && !sibling) sibling = l;
    if (o.activeInHierarchy() && !active) active = l;
    if (!first) first = l;
  }
  return sibling ? sibling : active ? active : first;
}

}  // namespace

bool EndlessWorldUiController::IsPrimaryEndGameScoreName(std::string_view name) {
  return NormalisedIsOneOf(name, {"endlessscoretext", "scoretext", "score"});
}
bool EndlessWorldUiController::IsScoreShadowName(std::string_view name) {
  return !name.empty() && Lower(name).find("shadow") != std::string::npos;
}
bool EndlessWorldUiController::IsShadowEndGameScoreName(std::string_view name) {
  return NormalisedIsOneOf(name, {"endlessscoretextshadow", "scoretextshadow", "scoreshadow"});
}
bool EndlessWorldUiController::IsPrimaryEndGameScoreStatusName(std::string_view name) {
  return NormalisedIsOneOf(name, {"highscoretext", "hiscoretext"});
}
bool EndlessWorldUiController::IsShadowEndGameScoreStatusName(std::string_view name) {
  return NormalisedIsOneOf(name, {"highscoretextshadow", "hiscoretextshadow"});
}

TextLabel* EndlessWorldUiController::FindEndGameScoreText() const {
  const GameObject& screen = gameObject();
  TextLabel *firstMarked = nullptr, *firstNonShadow = nullptr;
  for (auto* marker : screen.GetComponentsInChildren<EndlessEndGameScoreTextRef>(true)) {
    TextLabel* l = marker->gameObject().GetComponent<TextLabel>();
    if (!l) continue;
    const std::string& n = l->gameObject().name();
    if (IsPrimaryEndGameScoreName(n)) return l;
    if (!firstMarked) firstMarked = l;
    if (!firstNonShadow && !IsScoreShadowName(n)) firstNonShadow = l;
  }
  if (firstNonShadow) return firstNonShadow;
  for (TextLabel* l : EndScreenLabels(screen))
    if (IsPrimaryEndGameScoreName(l->gameObject().name())) return l;
  return firstMarked;
}

TextLabel* EndlessWorldUiController::FindEndGameScoreShadowText(const TextLabel* primary) const {
  for (TextLabel* l : EndScreenLabels(gameObject()))
    if (l != primary && IsShadowEndGameScoreName(l->gameObject().name())) return l;
  return nullptr;
}

TextLabel* EndlessWorldUiController::FindEndGameScoreStatusText() const {
  std::vector<TextLabel*> candidates;
  for (TextLabel* l : EndScreenLabels(gameObject()))
    if (IsPrimaryEndGameScoreStatusName(l->gameObject().name())) candidates.push_back(l);
  const TextLabel* score = endGameScoreText.get();
  return PreferSibling(candidates, score ? score->gameObject().parent() : nullptr, score != nullptr);
}

TextLabel* EndlessWorldUiController::FindEndGameScoreStatusShadowText(const TextLabel* primary) const {
  if (primary)
    if (GameObject* named = FindChildByName(&primary->gameObject(), "HighscoreTextShadow"))
      if (named != &primary->gameObject())
        if (TextLabel* l = named->GetComponent<TextLabel>()) return l;
  std::vector<TextLabel*> candidates;
  for (TextLabel* l : EndScreenLabels(gameObject()))
    if (l != primary && IsShadowEndGameScoreStatusName(l->gameObject().name())) candidates.push_back(l);
  return PreferSibling(candidates, primary ? primary->gameObject().parent() : nullptr, primary != nullptr);
}

// --- showing and leaving ---

void EndlessWorldUiController::ShowGameOver(int finalScore) {
  if (isGameOverVisible) return;
  HideTutorialOverlayImmediate();
  isMenuOpen = false;
  isGameOverVisible = true;
  const std::string text = std::to_string(finalScore);
  if (TextLabel* l = endGameScoreText.get()) l->SetText(text);
  if (TextLabel* l = endGameScoreShadowText.get()) l->SetText(text);
  UpdateEndGameScoreStatusText();
  PlayEndGameScoreStatusSway();
  SetToggleInteractable(false);
  LowerHudScoreTextsForOverlay();
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(true);
  CloseMenuImmediate();
  KillStoredTween(endScreenShowDelayTween);
  KillStoredTween(endScreenTween);
  gameObject().SetPosition(endScreenAnimationStartPosition);
  Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  endScreenShowDelayTween = world()
                                .tweens()
                                .DelayedCall(endScreenShowDelay,
                                             [self] {
                                               if (auto* c = self.get()) c->StartGameOverReveal();
                                             })
                                .SetTarget(this, Life());
}

void EndlessWorldUiController::StartGameOverReveal() {
  // Play again may have come first.
  if (!isGameOverVisible) return;
  ShowEndScreenHider();
  SoundManager::Play(SfxID::LevelEndScreenIn, 1);
  KillStoredTween(endScreenTween);
  gameObject().SetPosition(endScreenAnimationStartPosition);
  PlayEndGameBottomPartShowSpring();
  endScreenTween = tween::Move(world().tweens(), gameObject(), endScreenShownPosition, endScreenMoveDuration)
                       .SetEase(Ease::OutBack);
}

void EndlessWorldUiController::HandlePlayAgainPressed() {
  if (!isGameOverVisible) return;
  isMenuOpen = false;
  isGameOverVisible = false;
  SetToggleInteractable(false);
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(true);
  // A reveal that has not started yet never starts.
  KillStoredTween(endScreenShowDelayTween);
  StopEndGameScoreStatusSway(true);
  HideEndScreenHiderAnimated();
  PlayEndGameBottomPartHideSpring();
  TweenManager& tm = world().tweens();
  tm.DelayedCall(EndScreenOutSoundDelay, [] {
      SoundManager::Play(SfxID::LevelEndScreenOut, 1);
    }).SetTarget(this, Life());
  KillStoredTween(endScreenTween);
  Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  const float shrink = playAgainShrinkDuration;
  endScreenTween =
      tween::Move(tm, gameObject(), endScreenAnimationStartPosition, 0.8f * endScreenMoveDuration)
          .SetEase(Ease::InBack)
          .OnComplete([self, shrink] {
            if (auto* c = self.get()) {
              c->PlaceEndScreenParkedImmediate();
              c->ResetEndGameBottomPartImmediate();
            }
            RestartSceneAfterBoardShrink(shrink);
          });
}

void EndlessWorldUiController::RestartSceneAfterBoardShrink(float shrinkDuration) {
  if (GameManager* gm = GameManager::Instance()) gm->RestartCurrentSceneWithBoardShrink(shrinkDuration);
}

// --- the hider ---

void EndlessWorldUiController::ShowEndScreenHider() {
  GameObject* hider = endGameHiderRoot.get();
  if (!hider) return;
  hider->SetPosition(endGameHiderShownPosition);
  hider->SetActive(true);
  RoundedRect* rect = endGameHiderRect.get();
  if (!rect) return;
  KillStoredTween(endScreenHiderTween);
  rect->color = endGameHiderBaseColor.WithAlpha(0);
  endScreenHiderTween =
      tween::ColorTo(world().tweens(), *rect, endGameHiderBaseColor, endScreenHiderFadeDuration)
          .SetEase(Ease::OutQuad);
}

void EndlessWorldUiController::HideEndScreenHiderAnimated() {
  GameObject* hider = endGameHiderRoot.get();
  if (!hider) return;
  RoundedRect* rect = endGameHiderRect.get();
  if (!rect) {
    hider->SetActive(false);
    return;
  }
  KillStoredTween(endScreenHiderTween);
  Ref<GameObject> h = hider->GetRef();
  endScreenHiderTween =
      tween::ColorTo(world().tweens(), *rect, rect->color.WithAlpha(0), endScreenHiderFadeDuration)
          .SetEase(Ease::InQuad)
          .OnComplete([h] {
            if (GameObject* o = h.get()) o->SetActive(false);
          });
}

void EndlessWorldUiController::HideEndScreenHiderImmediate() {
  GameObject* hider = endGameHiderRoot.get();
  if (!hider) return;
  KillStoredTween(endScreenHiderTween);
  if (RoundedRect* rect = endGameHiderRect.get()) rect->color = endGameHiderBaseColor.WithAlpha(0);
  hider->SetActive(false);
}

void EndlessWorldUiController::PlaceEndScreenParkedImmediate() {
  StopEndGameScoreStatusSway(true);
  gameObject().SetPosition(endScreenEditPosition);
  ResetEndGameBottomPartImmediate();
}

// --- the bottom part's springs ---

void EndlessWorldUiController::ResetEndGameBottomPartImmediate() {
  GameObject* bp = endGameBottomPart.get();
  if (!bp) return;
  KillStoredTween(endGameBottomPartTween);
  world().tweens().KillTarget(bp);
  bp->SetLocalPosition(endGameBottomPartBaseLocalPosition);
}

void EndlessWorldUiController::PlayEndGameBottomPartSpring(float startY, float peakY) {
  GameObject* bp = endGameBottomPart.get();
  if (!bp) return;
  TweenManager& tm = world().tweens();
  KillStoredTween(endGameBottomPartTween);
  tm.KillTarget(bp);
  const Vec3 base = endGameBottomPartBaseLocalPosition;
  const float step = std::max(0.01f, bottomPartSpringDuration);
  bp->SetLocalPosition(base + Vec3{0, startY, 0});
  Sequence s = tm.NewSequence().SetTarget(bp, bp->Life());
  s.Append(tween::MoveLocal(tm, *bp, base + Vec3{0, peakY, 0}, step).SetEase(Ease::OutQuad));
  s.Append(tween::MoveLocal(tm, *bp, base, step).SetEase(Ease::InOutQuad));
  endGameBottomPartTween = s;
}

// On show it starts low and overshoots a little; on hide it bumps up and settles.
void EndlessWorldUiController::PlayEndGameBottomPartShowSpring() {
  const float d = std::max(0.0f, bottomPartShowOffsetY);
  PlayEndGameBottomPartSpring(-d, 0.35f * d);
}

void EndlessWorldUiController::PlayEndGameBottomPartHideSpring() {
  PlayEndGameBottomPartSpring(0, std::max(0.0f, bottomPartHideOffsetY));
}

// --- the status line ---

void EndlessWorldUiController::UpdateEndGameScoreStatusText() {
  EndlessScoreManager* score = EndlessScoreManager::Instance();
  std::string text;
  if (score && score->DidCelebrateRecordThisRun())
    text = IsBlank(endGameScoreStatusNewRecordText) ? "New high score!" : endGameScoreStatusNewRecordText;
  else
    text = IsBlank(endGameScoreStatusDefaultText) ? "Score:" : endGameScoreStatusDefaultText;
  if (TextLabel* l = endGameScoreStatusText.get()) l->SetText(text);
  if (TextLabel* l = endGameScoreStatusShadowText.get()) l->SetText(text);
}

void EndlessWorldUiController::CacheEndGameScoreStatusRotationBaseline() {
  if (endGameScoreStatusRotationCached) return;
  TextLabel* l = endGameScoreStatusText.get();
  if (!l) return;
  endGameScoreStatusBaseRotationEuler = l->gameObject().LocalEulerAngles();
  endGameScoreStatusRotationCached = true;
}

void EndlessWorldUiController::StopEndGameScoreStatusSway(bool resetRotation) {
  KillStoredTween(endGameScoreStatusTween);
  if (!resetRotation || !endGameScoreStatusRotationCached) return;
  if (TextLabel* l = endGameScoreStatusText.get())
    l->gameObject().SetLocalEulerAngles(endGameScoreStatusBaseRotationEuler);
}

void EndlessWorldUiController::PlayEndGameScoreStatusSway() {
  CacheEndGameScoreStatusRotationBaseline();
  StopEndGameScoreStatusSway(true);
  // Reduced motion: the status stands still.
  const float angle = PlayerOptions::ReducedMotion() ? 0.0f : std::max(0.0f, endGameScoreStatusSwayAngle);
  TextLabel* l = endGameScoreStatusText.get();
  if (angle <= 0 || !l || !endGameScoreStatusRotationCached) return;
  GameObject& o = l->gameObject();
  const Vec3 base = endGameScoreStatusBaseRotationEuler;
  o.SetLocalEulerAngles(base - Vec3{0, 0, angle / 2});
  endGameScoreStatusTween = tween::RotateLocal(world().tweens(), o, base + Vec3{0, 0, angle / 2},
                                               std::max(0.01f, endGameScoreStatusSwayDuration))
                                .SetEase(Ease::InOutSine)
                                .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace qs::game
