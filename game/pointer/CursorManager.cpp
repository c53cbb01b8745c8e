#include "game/pointer/CursorManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qs::game {
namespace {

using Slot = SingleInstance<CursorManager>;
// Above every canvas of the game.
constexpr int kCursorSortingOrder = 30000;
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

CursorManager* CursorManager::Instance() { return Slot::Get(); }

void CursorManager::Awake() {
  const Platform* p = world().platform();
  if (p && p->Kind() == PlatformKind::Mobile) {
    world().Destroy(this);
    return;
  }
  if (!Slot::ClaimOrDestroyObject(*this)) return;
  if (!gameObject().parent()) world().DontDestroyOnLoad(&gameObject());
  // Matched to the height alone: the cursor keeps one size against the
  // window's height, whatever its shape.
  overlay_ =
      BuildPointerOverlay(world(), "CursorCanvas", "Cursor", {1920, 1080}, 1.0f, kCursorSortingOrder, true);
  Vec2 size = SpritePixelSize(world().assetsDir, cursorSprite);
  if (size.x <= 0) {
    Log::Warning("[CursorManager] Cannot read the cursor image \"" + cursorSprite +
                 "\"; drawing a plain square");
    size = {32, 32};
  }
  overlay_.image->sprite = cursorSprite;
  overlay_.image->color = pointerColor;
  overlay_.rect->sizeDelta =
      referenceHeight > 0 ? Vec2{size.x * referenceHeight / size.y, referenceHeight} : size;
  overlay_.rect->pivot = {hotspot.x / size.x, 1 - hotspot.y / size.y};
  overlay_.imageObject->SetLocalScale({baseScale, baseScale, baseScale});
  if (world().platform()) {
    world().platform()->SetCursorVisible(false);
    hidSystemCursor_ = true;
  }
  const float k = overlay_.canvas->ScaleFactor();
  smoothPos_ = {overlay_.rect->anchoredPosition.x * k, overlay_.rect->anchoredPosition.y * k, 0};
  // Until the pointer has moved or pressed there is no place to draw it: a
  // cursor parked in the corner of every first frame would only be noise.
  startPointer_ = world().input().PointerPosition();
  overlay_.imageObject->SetActive(false);
}

void CursorManager::Update() {
  if (!overlay_.rect || !overlay_.imageObject || overlay_.imageObject->IsDestroyRequested()) return;
  World& w = world();
  Input& in = w.input();
  if (!pointerSeen_) {
    pointerSeen_ = in.PointerHeld() || in.TouchCount() > 0 || in.PointerPosition() != startPointer_;
    if (!pointerSeen_) return;
    overlay_.imageObject->SetActive(true);
    const Vec2 at = PointerScreenPosition(w);
    smoothPos_ = {at.x, at.y, 0};
  }
  // A mouse outside the window leaves no cursor parked at the edge; back
  // inside, it shows where the mouse is instead of gliding in from there.
  const bool inside = in.PointerInWindow() || in.TouchCount() > 0;
  if (inside != overlay_.imageObject->activeSelf()) {
    overlay_.imageObject->SetActive(inside);
    if (inside) {
      const Vec2 at = PointerScreenPosition(w);
      smoothPos_ = {at.x, at.y, 0};
    }
  }
  if (!inside) return;
  const float dt = w.time().UnscaledDeltaTime();
  const float k = overlay_.canvas->ScaleFactor();
  const Vec2 target = PointerScreenPosition(w) + pointerOffset * k;
  const float f = Clamp01(dt * posSmoothSpeed);
  smoothPos_.x += (target.x - smoothPos_.x) * f;
  smoothPos_.y += (target.y - smoothPos_.y) * f;
  smoothPos_.z += (0 - smoothPos_.z) * f;
  PlaceAtScreen(overlay_, {smoothPos_.x, smoothPos_.y});

  isPressed_ = in.PointerHeld() || in.TouchCount() > 0;
  // The overlay already scales with the window; the image's own scale only
  // says pressed or not.
  const float targetScale = (isPressed_ ? clickScale : 1.0f) * baseScale;
  float s = overlay_.imageObject->LocalScale().x;
  s += (targetScale - s) * Clamp01(dt * scaleSmoothSpeed);
  overlay_.imageObject->SetLocalScale({s, s, 1});
}

void CursorManager::EnsureInstance(World& world) {
  if (Instance()) return;
  const Platform* p = world.platform();
  if (p && p->Kind() == PlatformKind::Mobile) return;
  world.BeginCreationBatch();
  GameObject* o = world.CreateObject("Cursor");  // lasts: a root object, see Awake
  auto* c = o->AddComponent<CursorManager>();
  c->hotspot = {4, 4};  // the tip of the shipped arrow
  world.EndCreationBatch();
}

void CursorManager::OnDestroy() {
  Slot::Release(*this);
  if (hidSystemCursor_ && world().platform()) world().platform()->SetCursorVisible(true);
  hidSystemCursor_ = false;
}

}  // namespace qs::game
