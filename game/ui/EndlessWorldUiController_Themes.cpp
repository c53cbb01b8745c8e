// Background colour themes: the camera's colour and the heads-up high-score
// tint, one optional night theme with its overlay and greyed toggle images,
// kept in the settings store and applied again at every start.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Camera.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Disc.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {

std::string EndlessWorldUiController::GetBackgroundColorPrefsKeyPrefix() const {
  return backgroundColorPrefsKey.empty() ? std::string(DefaultBackgroundColorPrefsKey)
                                         : backgroundColorPrefsKey;
}

void EndlessWorldUiController::HandleBackgroundColorPicked(Color color, bool isNightModeTheme) {
  ApplyBackgroundThemeColor(color);
  ApplyNightModeState(isNightModeTheme);
  SaveBackgroundThemeColor(color, isNightModeTheme);
}

void EndlessWorldUiController::ApplyBackgroundTheme(Color color, bool isNightModeTheme) {
  ApplyBackgroundThemeColor(color);
  ApplyNightModeState(isNightModeTheme);
}

void EndlessWorldUiController::ApplyBackgroundThemeColor(Color color) {
  if (Camera* cam = GameplayCamera()) cam->backgroundColor = color;
  if (Sprite* s = hudHighScoreSymbolRenderer.get()) s->color = color;
  if (TextLabel* l = hudHighScoreText.get()) l->SetColor(color);
  hasAppliedTheme_ = true;
  appliedThemeColor_ = color;
}

void EndlessWorldUiController::ApplyNightModeState(bool enabled) {
  isNightModeEnabled = enabled;
  EnsureNightModeHiderSortingOrder();
  if (GameObject* o = nightModeHider.get()) o->SetActive(enabled);
  ApplyToggleButtonNightModeVisuals();
  // Every path that applies a theme ends here, with colour and night flag set.
  RefreshPickedThemeMark();
}

int EndlessWorldUiController::PickedThemeIndex() const {
  if (!hasAppliedTheme_) return -1;
  const auto near = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
  const Color a = appliedThemeColor_;
  int index = 0;
  for (const auto& ref : backgroundColorButtons) {
    const EndlessMenuBackgroundColorButton* b = ref.get();
    if (!b) continue;
    const Color c = b->PickedColor();
    if (b->IsNightModeTheme() == isNightModeEnabled && near(c.r, a.r) && near(c.g, a.g) && near(c.b, a.b) &&
        near(c.a, a.a))
      return index;
    ++index;
  }
  return -1;
}

void EndlessWorldUiController::RefreshPickedThemeMark() {
  const int picked = PickedThemeIndex();
  int index = 0;
  for (const auto& ref : backgroundColorButtons) {
    EndlessMenuBackgroundColorButton* b = ref.get();
    if (!b) continue;
    const bool isPicked = index++ == picked;
    GameObject& button = b->gameObject();
    GameObject* mark = FindChildByName(&button, PickedThemeMarkName);
    if (!mark && !isPicked) continue;
    if (!mark) {
      // A ring just outside the button's face, in the heads-up yellow: a dot
      // in the colour of the background it paints would otherwise vanish in it.
      mark = world().CreateObject(PickedThemeMarkName, &button);
      mark->SetLocalPosition({0, 0, -0.005f});
      auto* ring = mark->AddComponent<Disc>();
      ring->radius = pickedThemeMarkRadius;
      ring->thickness = 0.07f;
      ring->color = pickedThemeMarkColor;
      ring->sortingOrder = 14;
    }
    mark->SetActive(isPicked);
  }
}

void EndlessWorldUiController::CacheNightModeHiderRenderers() {
  nightModeHiderRenderers.clear();
  if (GameObject* o = nightModeHider.get())
    for (Drawable* d : o->GetComponentsInChildren<Drawable>(true))
      nightModeHiderRenderers.push_back(d->RefTo<Drawable>());
}

void EndlessWorldUiController::EnsureNightModeHiderSortingOrder() {
  if (!nightModeHider) return;
  if (nightModeHiderRenderers.empty()) CacheNightModeHiderRenderers();
  for (const Ref<Drawable>& r : nightModeHiderRenderers)
    if (Drawable* d = r.get()) d->sortingOrder = nightModeHiderSortingOrder;
}

void EndlessWorldUiController::SaveBackgroundThemeColor(Color color, bool isNightModeTheme) const {
  const std::string p = GetBackgroundColorPrefsKeyPrefix();
  SettingsStore& s = Settings();
  s.SetFloat(p + PrefsRKeySuffix, color.r);
  s.SetFloat(p + PrefsGKeySuffix, color.g);
  s.SetFloat(p + PrefsBKeySuffix, color.b);
  s.SetFloat(p + PrefsAKeySuffix, color.a);
  s.SetInt(p + PrefsNightModeSuffix, isNightModeTheme ? 1 : 0);
  s.Save();
}

bool EndlessWorldUiController::TryLoadSavedBackgroundTheme(Color& color, bool& isNightModeTheme) const {
  const std::string p = GetBackgroundColorPrefsKeyPrefix();
  const SettingsStore& s = Settings();
  const std::string r = p + PrefsRKeySuffix, g = p + PrefsGKeySuffix, b = p + PrefsBKeySuffix;
  if (!s.HasKey(r) || !s.HasKey(g) || !s.HasKey(b)) {
    color = {0, 0, 0, 1};
    isNightModeTheme = false;
    return false;
  }
  color = {s.GetFloat(r, 1), s.GetFloat(g, 1), s.GetFloat(b, 1), s.GetFloat(p + PrefsAKeySuffix, 1)};
  isNightModeTheme = s.GetInt(p + PrefsNightModeSuffix, 0) == 1;
  return true;
}

void EndlessWorldUiController::ApplySavedBackgroundColorIfAny() {
  Color c;
  bool night = false;
  if (!TryLoadSavedBackgroundTheme(c, night)) return;
  ApplyBackgroundThemeColor(c);
  ApplyNightModeState(night);
}

void EndlessWorldUiController::CacheToggleButtonImageCopies() {
  // Images already known keep their day colour, so caching again while night
  // mode is on never takes the grey tint for a day colour.
  std::map<const Image*, Color> known;
  const size_t n = std::min(toggleButtonImageCopies.size(), toggleButtonImageCopyBaseColors.size());
  for (size_t i = 0; i < n; ++i)
    if (const Image* img = toggleButtonImageCopies[i].get())
      known.emplace(img, toggleButtonImageCopyBaseColors[i]);
  toggleButtonImageCopies.clear();
  toggleButtonImageCopyBaseColors.clear();
  Button* b = toggleButton.get();
  if (!b) return;
  for (Image* img : b->gameObject().GetComponentsInChildren<Image>(true)) {
    const std::string& name = img->gameObject().name();
    const bool isCopy =
        name.size() == 9 && std::equal(name.begin(), name.end(), "ImageCopy", [](char a, char c) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(c));
        });
    if (!isCopy) continue;
    toggleButtonImageCopies.push_back(img->RefTo<Image>());
    auto it = known.find(img);
    toggleButtonImageCopyBaseColors.push_back(it != known.end() ? it->second : img->color);
  }
}

void EndlessWorldUiController::ApplyToggleButtonNightModeVisuals() {
  for (size_t i = 0; i < toggleButtonImageCopies.size(); ++i) {
    Image* img = toggleButtonImageCopies[i].get();
    if (!img) continue;
    if (isNightModeEnabled)
      img->color = nightModeToggleImageCopyColor;
    else
      img->color =
          i < toggleButtonImageCopyBaseColors.size() ? toggleButtonImageCopyBaseColors[i] : Color::White();
  }
}

}  // namespace qs::game
