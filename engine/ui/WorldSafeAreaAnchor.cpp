#include "engine/ui/WorldSafeAreaAnchor.h"

#include "engine/core/Camera.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"

namespace qs {

namespace {

Rect SafeAreaPixels(const World& w, const Camera& cam) {
  if (const Platform* p = w.platform()) return p->SafeArea();
  const Vec2 s = cam.Screen();
  return {0, 0, s.x, s.y};
}

}  // namespace

void WorldSafeAreaAnchor::Update() {
  const Camera* cam = world().MainCamera();
  if (!cam) return;
  const Rect safe = SafeAreaPixels(world(), *cam);
  if (applied_ && safe == lastSafeArea_ && cam->Screen() == lastScreen_ &&
      cam->orthographicSize == lastCameraSize_)
    return;
  Apply();
}

bool WorldSafeAreaAnchor::Apply() {
  const Camera* cam = world().MainCamera();
  if (!cam) return false;
  const Rect safe = SafeAreaPixels(world(), *cam);
  if (!applied_) restCameraY_ = cam->gameObject().Position().y;
  const Vec2 screen = cam->Screen();
  if (screen.y <= 0) return false;
  // Pixel rows count from the bottom of the screen, which shows
  // 2 x orthographicSize world units from the camera's centre.
  const float unitsPerPixel = 2 * cam->orthographicSize / screen.y;
  const float safeBottom = restCameraY_ - cam->orthographicSize + safe.y * unitsPerPixel;
  Vec3 p = gameObject().Position();
  p.y = safeBottom + bottomMargin + extentBelow;
  gameObject().SetPosition(p);
  lastSafeArea_ = safe;
  lastScreen_ = screen;
  lastCameraSize_ = cam->orthographicSize;
  applied_ = true;
  return true;
}

}  // namespace qs
