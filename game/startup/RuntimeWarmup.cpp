#include "game/startup/RuntimeWarmup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UiText.h"
#include "game/pointer/CursorManager.h"
#include "game/startup/EnableOnPlay.h"

namespace qs::game {
namespace {

using Slot = SingleInstance<RuntimeWarmup>;

// Waits one frame, so the scene's own first frame (its Start calls) is not
// made any longer, then warms up.
Routine WarmupNextFrame(RuntimeWarmup* self) {
  co_await NextFrame{};
  self->RunWarmup();
}

// Finishes a tween at once and makes sure it leaves the pool.
void Finish(Tween t) {
  t.Complete();
  t.Kill();
}

}  // namespace

RuntimeWarmup* RuntimeWarmup::Instance() { return Slot::Get(); }

RuntimeWarmup* RuntimeWarmup::EnsureInstance(World& world) {
  if (RuntimeWarmup* live = Instance(); live && !live->IsDestroyRequested()) return live;
  if (RuntimeWarmup* inScene = world.FindObjectOfType<RuntimeWarmup>(true)) {
    Slot::Claim(*inScene);
    return inScene;
  }
  GameObject* o = world.CreateObject("RuntimeWarmup");
  return o->AddComponent<RuntimeWarmup>();
}

void RuntimeWarmup::Awake() {
  if (!Slot::ClaimOrDestroyObject(*this)) return;
  if (!gameObject().parent()) world().DontDestroyOnLoad(&gameObject());
}

void RuntimeWarmup::Start() {
  if (Instance() != this) return;
  StartRoutine(WarmupNextFrame(this));
}

void RuntimeWarmup::OnDestroy() { Slot::Release(*this); }

void RuntimeWarmup::RunWarmup() {
  if (warmupTweening) WarmTweens();
  if (warmupTextLabels) WarmTextLabels();
  hasRun_ = true;
}

void RuntimeWarmup::WarmTweens() {
  TweenManager& tw = world().tweens();
  // Raised, never below the floor: a scene asking for less still gets enough
  // for the busiest moments of play.
  appliedTweens_ = std::max(kMinTweenCapacity, tweenerCapacity);
  appliedSequences_ = std::max(kMinSequenceCapacity, sequenceCapacity);
  tw.SetCapacity(appliedTweens_, appliedSequences_);
  // A probe nobody sees: inactive, at the origin, gone before this frame is drawn.
  GameObject* probe = world().CreateObject("RuntimeWarmupProbe");
  probe->SetActive(false);
  probe->SetPosition({0, 0, 0});
  probe->SetLocalScale({1, 1, 1});
  constexpr float kLength = 0.001f;
  Finish(tween::MoveX(tw, *probe, 0.01f, kLength).SetEase(Ease::Linear).SetUpdate(true));
  Finish(tween::Scale(tw, *probe, 1.01f, kLength).SetEase(Ease::Linear).SetUpdate(true));
  float sink = 0;
  Finish(tw.FromTo(
               0.0f, 1.0f, [&sink](float v) { sink = v; }, kLength)
             .OnUpdate([] {})
             .SetEase(Ease::Linear)
             .SetUpdate(true));
  Sequence seq = tw.NewSequence();
  seq.Append(tween::MoveY(tw, *probe, 0.01f, kLength).SetEase(Ease::Linear))
      .Append(tween::MoveY(tw, *probe, 0.0f, kLength).SetEase(Ease::Linear))
      .SetUpdate(true);
  Finish(seq);
  world().Destroy(probe);
}

void RuntimeWarmup::WarmTextLabels() {
  // Measuring a label opens its font at its size and lays its text out, the
  // work its first drawing would otherwise do.
  const int limit = std::max(1, maxTextLabelsToWarm);
  labelsWarmed_ = 0;
  for (TextLabel* l : world().ComponentsOfType<TextLabel>()) {
    if (labelsWarmed_ >= limit) return;
    (void)l->PreferredSize();
    ++labelsWarmed_;
  }
  for (UiText* t : world().ComponentsOfType<UiText>()) {
    if (labelsWarmed_ >= limit) return;
    (void)t->PreferredSize();
    ++labelsWarmed_;
  }
}

void RegisterStartupComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<RuntimeWarmup>("RuntimeWarmup", [](RuntimeWarmup& w, FieldReader& f) {
    f("warmupTweening", w.warmupTweening)("warmupTextLabels", w.warmupTextLabels)(
        "warmupShaders", w.warmupShaders)("maxTextLabelsToWarm", w.maxTextLabelsToWarm)(
        "tweenerCapacity", w.tweenerCapacity)("sequenceCapacity", w.sequenceCapacity);
  });
  r.Register<EnableOnPlay>("EnableOnPlay");
}

void InstallStartupHooks(World& world) {
  // Once, after the first scene: a token shared with the callback removes it.
  auto token = std::make_shared<int>(0);
  *token = world.OnSceneLoaded([&world, token](const std::string&) {
    EnableOnPlay::ActivateAndSelfDestruct(world);
    RuntimeWarmup::EnsureInstance(world);
    CursorManager::EnsureInstance(world);
    world.RemoveSceneCallback(*token);
  });
}

}  // namespace qs::game
