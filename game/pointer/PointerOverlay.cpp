#include "game/pointer/PointerOverlay.h"

#include <cstdint>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qs::game {

PointerOverlay BuildPointerOverlay(World& world, const std::string& canvasName, const std::string& imageName,
                                   Vec2 referenceResolution, float match, int sortingOrder, bool persistent) {
  PointerOverlay o;
  GameObject* root = world.CreateObject(canvasName);
  o.canvas = root->AddComponent<Canvas>();
  o.canvas->referenceResolution = referenceResolution;
  o.canvas->matchWidthOrHeight = match;
  o.canvas->sortingOrder = sortingOrder;
  if (persistent) world.DontDestroyOnLoad(root);
  o.imageObject = world.CreateObject(imageName, root);
  o.rect = o.imageObject->AddComponent<RectTransform>();
  o.rect->anchorMin = o.rect->anchorMax = {0, 0};
  o.image = o.imageObject->AddComponent<Image>();
  o.image->raycastTarget = false;
  return o;
}

Vec2 SpritePixelSize(const std::string& assetsDir, const std::string& sprite) {
  if (sprite.empty()) return {};
  // The signature (8 bytes), the IHDR chunk's length and type (8), then width and height.
  const ReadResult r = Files::ReadAllText(std::filesystem::path(assetsDir) / sprite, 1u << 22);
  if (!r.status.Ok() || r.text.size() < 24 || r.text.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(r.text[at + i]);
    return v;
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return {};
  return {float(w), float(h)};
}

Vec2 PointerScreenPosition(World& world, bool followTouch) {
  const Input& in = world.input();
  if (followTouch && in.TouchCount() > 0) return in.FirstTouch()->position;
  return in.PointerPosition();
}

void PlaceAtScreen(const PointerOverlay& o, Vec2 pixels) {
  if (!o.rect || !o.canvas) return;
  const float k = o.canvas->ScaleFactor();
  o.rect->anchoredPosition = k > 0 ? pixels * (1.0f / k) : pixels;
}

}  // namespace qs::game
