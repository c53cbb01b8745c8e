// Menu objects built without a button component of their own (colour dots,
// a high-scores sign, a link, a full-screen switch, a quit sign): registered
// at creation and clicked by a camera ray on the pointer going down.
#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessMenuAudioToggleButton.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/HighScoresPanel.h"

namespace qs::game {

namespace {

// The menu button components handle their own clicks; nothing inside one is a legacy button.
bool InsideButtonComponent(const GameObject& o) {
  return o.GetComponentInParent<EndlessMenuPressButton>(true) ||
         o.GetComponentInParent<EndlessMenuAudioToggleButton>(true);
}

void Walk(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->Children()) Walk(c, out);
}

}  // namespace

bool EndlessWorldUiController::HasCollider(const GameObject* o) { return o && o->GetComponent<Collider>(); }

EndlessMenuColorDotRef* EndlessWorldUiController::FindColorDot(GameObject* root) {
  return root ? root->GetComponentInChildren<EndlessMenuColorDotRef>(true) : nullptr;
}

bool EndlessWorldUiController::IsLegacyButtonRegistered(const GameObject* root) const {
  return std::any_of(legacyMenuButtons.begin(), legacyMenuButtons.end(),
                     [root](const LegacyMenuButton& b) { return b.Root.get() == root; });
}

void EndlessWorldUiController::RegisterLegacyMenuButton(GameObject* root, LegacyMenuButtonKind kind,
                                                        EndlessMenuColorDotRef* colorDot,
                                                        bool isNightModeTheme) {
  if (!root || !HasCollider(root) || IsLegacyButtonRegistered(root)) return;
  GameObject* top = FindChildByName(root, "TopLook");
  if (!top) top = FindChildByName(root, "look");
  if (!top) top = root;
  LegacyMenuButton b;
  b.Root = root->GetRef();
  b.TopLook = top->GetRef();
  b.TopLookBaseLocalPosition = top->LocalPosition();
  b.Kind = kind;
  if (colorDot) b.ColorDot = colorDot->RefTo<EndlessMenuColorDotRef>();
  b.IsNightModeTheme = isNightModeTheme;
  legacyMenuButtons.push_back(std::move(b));
}

void EndlessWorldUiController::ResolveLegacyMenuButtons() {
  legacyMenuButtons.clear();
  GameObject* menu = menuRoot.get();
  if (!menu) return;
  std::vector<GameObject*> all;
  Walk(menu, all);
  for (GameObject* o : all) {
    if (!HasCollider(o) || InsideButtonComponent(*o)) continue;
    if (EndlessMenuColorDotRef* dot = FindColorDot(o))
      RegisterLegacyMenuButton(o, LegacyMenuButtonKind::BackgroundColor, dot,
                               o->GetComponent<NightMode>() != nullptr);
  }
  auto named = [&](std::initializer_list<const char*> names, LegacyMenuButtonKind kind) {
    GameObject* o = nullptr;
    for (const char* n : names)
      if ((o = FindChildByName(menu, n))) break;
    if (o && !o->GetComponent<EndlessMenuActionButton>()) RegisterLegacyMenuButton(o, kind, nullptr, false);
  };
  named({"Hiscores"}, LegacyMenuButtonKind::HighScores);
  named({"VqLink"}, LegacyMenuButtonKind::Link);
  named({"Fullscreen"}, LegacyMenuButtonKind::Fullscreen);
  if (QuitOffered(world())) {
    named({"Quit", "QuitButton", "Exit"}, LegacyMenuButtonKind::Quit);
  } else {
    for (const char* n : {"Quit", "QuitButton", "Exit"})
      if (GameObject* o = FindChildByName(menu, n)) o->SetActive(false);
  }
}

int EndlessWorldUiController::GetLegacyButtonIndexForTransform(const GameObject* clicked) const {
  for (const GameObject* o = clicked; o; o = o->parent())
    for (size_t i = 0; i < legacyMenuButtons.size(); ++i)
      if (legacyMenuButtons[i].Root.get() == o) return int(i);
  return -1;
}

void EndlessWorldUiController::HandleLegacyMenuButtonClick() {
  if (!world().input().PointerPressed() || !isMenuOpen || isGameOverVisible || isTutorialVisible ||
      legacyMenuButtons.empty())
    return;
  Camera* cam = GameplayCamera();
  if (!cam) return;
  Vec3 origin, dir;
  cam->ScreenPointToRay(world().input().PointerPosition(), origin, dir);
  float t = 0;
  Collider* hit = Physics::Raycast(world(), origin, dir, t);
  if (!hit) return;
  const int index = GetLegacyButtonIndexForTransform(&hit->gameObject());
  if (index < 0) return;
  // A copy: the action may change the list (a quit, a scene load).
  const LegacyMenuButton button = legacyMenuButtons[size_t(index)];
  PlayLegacyMenuButtonPress(button);
  SoundManager::Play(SfxID::ButtonPressed, 1);
  ExecuteLegacyMenuButtonAction(button);
}

void EndlessWorldUiController::PlayLegacyMenuButtonPress(const LegacyMenuButton& button) {
  GameObject* top = button.TopLook.get();
  if (!top) return;
  TweenManager& tm = world().tweens();
  tm.KillTarget(top);
  const float d = std::max(0.01f, legacyTopLookPressDuration);
  const Vec3 rest = button.TopLookBaseLocalPosition;
  Sequence s = tm.NewSequence().SetTarget(top, top->Life());
  s.Append(tween::MoveLocal(tm, *top, rest - Vec3{0, std::max(0.0f, legacyTopLookPressOffsetY), 0}, d)
               .SetEase(Ease::OutQuad));
  s.Append(tween::MoveLocal(tm, *top, rest, d).SetEase(Ease::InQuad));
}

void EndlessWorldUiController::ExecuteLegacyMenuButtonAction(const LegacyMenuButton& button) {
  switch (button.Kind) {
    case LegacyMenuButtonKind::BackgroundColor:
      if (EndlessMenuColorDotRef* dot = button.ColorDot.get())
        HandleBackgroundColorPicked(dot->GetDotColor(), button.IsNightModeTheme);
      break;
    case LegacyMenuButtonKind::HighScores:
      HighScoresPanel::OpenBoardOrPanel();
      break;
    case LegacyMenuButtonKind::Link:
      OpenDeveloperUrl(developerUrl);
      break;
    case LegacyMenuButtonKind::Fullscreen:
      SoundManager::Play(SfxID::ButtonUp, 1);
      ToggleFullscreen();
      break;
    case LegacyMenuButtonKind::Quit:
      SoundManager::Play(SfxID::ButtonUp, 1);
      QuitApplication();
      break;
  }
}

void EndlessWorldUiController::ToggleFullscreen() {
  World* w = World::Current();
  if (Platform* p = w ? w->platform() : nullptr) p->SetFullscreen(!p->Fullscreen());
}

bool EndlessWorldUiController::QuitOffered(const World& w) {
  // A page cannot close its own tab: ending the game's loop there would only
  // leave a picture that no longer answers.
  const Platform* p = w.platform();
  return !p || p->Kind() != PlatformKind::Web;
}

void EndlessWorldUiController::QuitApplication() {
  World* w = World::Current();
  if (!w) return;
  // The run's snapshot is written by the quit notification, as for a closed window.
  w->SendApplicationQuit();
  if (QuitOffered(*w)) w->RequestQuit();
}

void EndlessWorldUiController::OpenDeveloperUrl(const std::string& url) {
  const bool blank = std::all_of(url.begin(), url.end(), [](char c) { return c == ' ' || c == '\t'; });
  const std::string address = blank ? std::string(DefaultDeveloperUrl) : url;
  // Only a web page is handed to the platform's opener: an address of any
  // other kind (a file, a program) in a scene is refused.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
    Log::Warning("[EndlessUi] Not a web address, not opened: " + address);
    return;
  }
  World* w = World::Current();
  Platform* p = w ? w->platform() : nullptr;
  if (!p || !p->OpenUrl(address)) Log::Warning("[EndlessUi] Could not open " + address);
}

}  // namespace qs::game
