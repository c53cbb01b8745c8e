#include "engine/render/RenderListBuilder.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/ShapeMesher.h"
#include "engine/ui/CanvasDrawing.h"

namespace qs {
namespace {

// World units to pixels for a camera: its view rectangle onto the whole drawable area.
Mat4 CameraToPixels(const Camera& cam, Vec2 screen) {
  const Rect r = cam.ViewRect();
  if (r.w <= 0 || r.h <= 0) return Mat4::Scaling({0, 0, 0});
  return Mat4::Scaling({screen.x / r.w, screen.y / r.h, 1}) * Mat4::Translation({-r.x, -r.y, 0});
}

template <class ItemT>
void SortItems(std::vector<ItemT>& items) {
  std::stable_sort(items.begin(), items.end(), [](const ItemT& a, const ItemT& b) {
    if (a.drawable->sortingLayer != b.drawable->sortingLayer)
      return a.drawable->sortingLayer < b.drawable->sortingLayer;
    if (a.drawable->sortingOrder != b.drawable->sortingOrder)
      return a.drawable->sortingOrder < b.drawable->sortingOrder;
    return a.z > b.z;  // farther first
  });
}

}  // namespace

std::vector<Drawable*> RenderListBuilder::SortedDrawables(World& world) {
  struct Item {
    Drawable* drawable;
    float z;
  };
  std::vector<Item> items;
  for (Drawable* d : world.FindObjectsOfType<Drawable>()) items.push_back({d, d->gameObject().Position().z});
  SortItems(items);
  std::vector<Drawable*> out;
  for (auto& i : items) out.push_back(i.drawable);
  return out;
}

void RenderListBuilder::Build(World& world, RenderList& list) {
  const Vec2 screen = world.ScreenSize();
  list.Clear(screen);
  ShapeMesher mesher(list);

  items_.clear();
  // FindObjectsOfType walks objects in creation order, so the stable sort keeps that as the last key.
  for (Drawable* d : world.FindObjectsOfType<Drawable>()) items_.push_back({d, d->gameObject().Position().z});
  SortItems(items_);

  const std::vector<Camera*> cameras = world.AllCameras();
  // Something must clear the frame: a first camera that does not (or no camera) gets black underneath.
  if (cameras.empty() || !cameras.front()->clearBackground) list.AddClear(Color::Black());
  for (Camera* cam : cameras) {
    if (cam->clearBackground) list.AddClear(cam->backgroundColor.WithAlpha(1));
    const Mat4 toPixels = CameraToPixels(*cam, screen);
    for (const Item& item : items_) {
      GameObject& o = item.drawable->gameObject();
      if (!cam->SeesLayer(o.layer())) continue;
      const Mat4 m = toPixels * o.LocalToWorld();
      DrawContext ctx{list, mesher, m, DrawContext::PixelsPerUnit(m), points_, points2_};
      item.drawable->Emit(ctx);
    }
  }
  AppendCanvases(world, list, mesher, points_, points2_);
}

}  // namespace qs
