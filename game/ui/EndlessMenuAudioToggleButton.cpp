#include "game/ui/EndlessMenuAudioToggleButton.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/options/PlayerOptions.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

namespace {
constexpr const char* kSoundOnKey = "SoundOn";
constexpr const char* kMusicOnKey = "MusicOn";
}  // namespace

void EndlessMenuAudioToggleButton::ReadFields(FieldReader& f) {
  f.Enum("toggleType", toggleType,
         {{"Sound", ToggleType::Sound},
          {"Music", ToggleType::Music},
          {"HighContrast", ToggleType::HighContrast},
          {"ReducedMotion", ToggleType::ReducedMotion},
          {"LargerText", ToggleType::LargerText}});
  f("iconOffsetWhenOffX", iconOffsetWhenOffX)("sliderEndXWhenOn", sliderEndXWhenOn)(
      "sliderEndXWhenOff", sliderEndXWhenOff)("toggleTweenDuration", toggleTweenDuration)(
      "topLookPressOffsetY", topLookPressOffsetY)("pressDuration", pressDuration)("topLookFlashColor",
                                                                                  topLookFlashColor);
  f.ObjectRef("topLook", topLook);
  f.ComponentRef("topLookFlash", topLookFlash);
}

void EndlessMenuAudioToggleButton::EnsureInitialized() {
  if (initialized) return;
  initialized = true;
  GameObject& self = gameObject();
  if (GameObject* icon = FindFirstNamed(self, {"IConButton", "IconButton"})) {
    iconTransform = icon->GetRef();
    iconBaseLocalPosition = icon->LocalPosition();
  }
  if (GameObject* s = FindFirstNamed(self, {"SliderToplinemovable"}))
    if (Line* l = s->GetComponent<Line>()) {
      sliderLine = l->RefTo<Line>();
      sliderBaseEnd = l->end;
    }
  GameObject* target = topLook.get();
  if (!target) target = FindFirstNamed(self, {"TopLook", "look"});
  if (!target) target = &self;
  pressTarget = target->GetRef();
  pressBaseLocalPosition = target->LocalPosition();
  RoundedRect* flash = topLookFlash.get();
  if (!flash && topLook) flash = topLook->GetComponent<RoundedRect>();
  if (!flash) flash = target->GetComponent<RoundedRect>();
  if (flash) {
    flashShape_ = flash->RefTo<RoundedRect>();
    topLookFlashBaseColor = flash->color;
    hasTopLookFlashBaseColor = true;
  }
}

void EndlessMenuAudioToggleButton::Configure(ToggleType type) {
  EnsureInitialized();
  toggleType = type;
  ApplyStateImmediate(IsEnabledBySettings());
}

namespace {
std::optional<PlayerOption> OptionOf(EndlessMenuAudioToggleButton::ToggleType t) {
  using T = EndlessMenuAudioToggleButton::ToggleType;
  switch (t) {
    case T::HighContrast:
      return PlayerOption::HighContrast;
    case T::ReducedMotion:
      return PlayerOption::ReducedMotion;
    case T::LargerText:
      return PlayerOption::LargerText;
    case T::Sound:
    case T::Music:
      break;
  }
  return std::nullopt;
}
}  // namespace

bool EndlessMenuAudioToggleButton::IsEnabledBySettings() const {
  if (const auto option = OptionOf(toggleType)) return PlayerOptions::Get(*option);
  if (SoundManager* sm = SoundManager::I())
    return toggleType == ToggleType::Music ? sm->GetIsMusicOn() : sm->GetIsSfxOn();
  const SettingsStore& s = Settings();
  const int sound = s.GetInt(kSoundOnKey, 1);
  return (toggleType == ToggleType::Music ? s.GetInt(kMusicOnKey, sound) : sound) == 1;
}

void EndlessMenuAudioToggleButton::ApplyStateImmediate(bool enabled) {
  if (GameObject* icon = iconTransform.get())
    icon->SetLocalPosition(iconBaseLocalPosition + Vec3{enabled ? 0.0f : iconOffsetWhenOffX, 0, 0});
  if (Line* l = sliderLine.get()) l->end = {enabled ? sliderEndXWhenOn : sliderEndXWhenOff, sliderBaseEnd.y};
}

bool EndlessMenuAudioToggleButton::PressCounts() const { return MenuPressCounts(); }

void EndlessMenuAudioToggleButton::PlayPress(bool down) {
  GameObject* t = pressTarget.get();
  if (!t) return;
  world().tweens().KillTarget(t);
  const Vec3 to = pressBaseLocalPosition - Vec3{0, down ? std::max(0.0f, topLookPressOffsetY) : 0.0f, 0};
  tween::MoveLocal(world().tweens(), *t, to, std::max(0.01f, pressDuration)).SetEase(Ease::OutQuad);
}

void EndlessMenuAudioToggleButton::SetTopLookFlashHeld(bool held) {
  RoundedRect* f = flashShape_.get();
  if (!f) return;
  world().tweens().KillTarget(f);
  if (held) {
    if (!isTopLookFlashHeld) {
      topLookFlashBaseColor = f->color;
      hasTopLookFlashBaseColor = true;
    }
    f->color = topLookFlashColor;
  } else if (hasTopLookFlashBaseColor) {
    f->color = topLookFlashBaseColor;
  }
  isTopLookFlashHeld = held;
}

void EndlessMenuAudioToggleButton::OnPointerDown() {
  if (!initialized || !PressCounts()) return;
  isPointerHeld = true;
  pressStarted = true;
  pointerDownScreenPosition = world().input().PointerPosition();
  // The sound switch is silent on its own: its click is heard once sound is on.
  if (toggleType != ToggleType::Sound) SoundManager::Play(SfxID::ButtonPressed, 1);
  PlayPress(true);
  SetTopLookFlashHeld(true);
}

void EndlessMenuAudioToggleButton::OnPointerEnter() {
  if (!pressStarted || isPointerHeld || !world().input().PointerHeld() || !PressCounts()) return;
  isPointerHeld = true;
  PlayPress(true);
  SetTopLookFlashHeld(true);
}

void EndlessMenuAudioToggleButton::OnPointerExit() {
  if (!isPointerHeld) return;
  isPointerHeld = false;
  PlayPress(false);
  SetTopLookFlashHeld(false);
}

void EndlessMenuAudioToggleButton::OnPointerUp() {
  if (!initialized || !pressStarted) return;
  const bool counts = isPointerHeld && PressCounts();
  isPointerHeld = false;
  pressStarted = false;
  PlayPress(false);
  SetTopLookFlashHeld(false);
  if (!counts) return;
  const Vec2 d = world().input().PointerPosition() - pointerDownScreenPosition;
  if (d.x * d.x + d.y * d.y > ClickReleaseMaxDistancePixels * ClickReleaseMaxDistancePixels) return;
  if (toggleType != ToggleType::Sound) SoundManager::Play(SfxID::ButtonUp, 1);
  HandleToggleClick();
}

void EndlessMenuAudioToggleButton::HandleToggleClick() {
  const bool target = !IsEnabledBySettings();
  AnimateState(target);
  QueueToggleState(target);
}

void EndlessMenuAudioToggleButton::AnimateState(bool target) {
  TweenManager& tm = world().tweens();
  const float d = toggleTweenDuration;
  if (GameObject* icon = iconTransform.get()) {
    tm.KillTarget(icon);
    tween::MoveLocal(tm, *icon, iconBaseLocalPosition + Vec3{target ? 0.0f : iconOffsetWhenOffX, 0, 0}, d)
        .SetEase(Ease::OutCubic);
  }
  if (Line* l = sliderLine.get()) {
    tm.KillTarget(l);
    const Vec2 to{target ? sliderEndXWhenOn : sliderEndXWhenOff, sliderBaseEnd.y};
    Ref<Line> ref = sliderLine;
    tm.FromTo(
          l->end, to,
          [ref](Vec2 v) {
            if (Line* x = ref.get()) x->end = v;
          },
          d)
        .SetEase(Ease::OutCubic)
        .SetTarget(l, l->Life());
  }
}

void EndlessMenuAudioToggleButton::QueueToggleState(bool target) {
  StopRoutine(pendingToggleRoutine);
  pendingToggleRoutine = StartRoutine(ApplyNextFrame(target));
}

Routine EndlessMenuAudioToggleButton::ApplyNextFrame(bool target) {
  co_await NextFrame{};
  pendingToggleRoutine = {};
  ApplyToggleState(target);
}

void EndlessMenuAudioToggleButton::ApplyToggleState(bool target) {
  if (const auto option = OptionOf(toggleType)) {
    PlayerOptions::Set(world(), *option, target);
    return;
  }
  if (SoundManager* sm = SoundManager::I()) {
    if (toggleType == ToggleType::Music) {
      if (sm->GetIsMusicOn() != target) sm->ToggleMusic();
    } else if (sm->GetIsSfxOn() != target) {
      sm->ToggleSfx();
    }
  } else {
    Settings().SetInt(toggleType == ToggleType::Music ? kMusicOnKey : kSoundOnKey, target ? 1 : 0);
    Settings().Save();
  }
  if (toggleType == ToggleType::Sound && target) SoundManager::Play(SfxID::ButtonUp, 1);
}

void EndlessMenuAudioToggleButton::OnDisable() {
  if (!initialized) return;
  isPointerHeld = false;
  pressStarted = false;
  StopRoutine(pendingToggleRoutine);
  TweenManager& tm = world().tweens();
  if (GameObject* i = iconTransform.get()) tm.KillTarget(i);
  if (Line* l = sliderLine.get()) tm.KillTarget(l);
  if (GameObject* t = pressTarget.get()) {
    tm.KillTarget(t);
    t->SetLocalPosition(pressBaseLocalPosition);
  }
  if (RoundedRect* f = flashShape_.get()) tm.KillTarget(f);
  SetTopLookFlashHeld(false);
}

void RegisterEndlessMenuAudioToggleButton() {
  ComponentRegistry::Get().Register<EndlessMenuAudioToggleButton>("EndlessMenuAudioToggleButton");
}

}  // namespace qs::game
