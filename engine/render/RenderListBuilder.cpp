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

// Items carry their place in creation order as the last key, so a plain sort
// gives the stable order without the buffer a stable sort allocates.
template <class ItemT>
void SortItems(std::vector<ItemT>& items) {
  std::sort(items.begin(), items.end(), [](const ItemT& a, const ItemT& b) {
    if (a.drawable->sortingLayer != b.drawable->sortingLayer)
      return a.drawable->sortingLayer < b.drawable->sortingLayer;
    if (a.drawable->sortingOrder != b.drawable->sortingOrder)
      return a.drawable->sortingOrder < b.drawable->sortingOrder;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.order < b.order;
  });
}

// A depth that cannot be ordered (NaN) sorts as 0, so the order stays strict.
float SortDepth(const Drawable& d) {
  const float z = d.gameObject().Position().z;
  return z == z ? z : 0.0f;
}

}  // namespace

std::vector<Drawable*> RenderListBuilder::SortedDrawables(World& world) {
  struct Item {
    Drawable* drawable;
    float z;
    uint32_t order;
  };
  std::vector<Item> items;
  for (Drawable* d : world.FindObjectsOfType<Drawable>())
    items.push_back({d, SortDepth(*d), uint32_t(items.size())});
  SortItems(items);
  std::vector<Drawable*> out;
  for (auto& i : items) out.push_back(i.drawable);
  return out;
}

void RenderListBuilder::Build(World& world, RenderList& list) {
  const Vec2 screen = world.ScreenSize();
  list.Clear(screen);
  ShapeMesher mesher(list, meshScratch_);

  items_.clear();
  // The per-type list is in creation order, so the stable sort keeps that as the last key.
  for (Drawable* d : world.ComponentsOfType<Drawable>())
    if (d->gameObject().activeInHierarchy() && d->enabled())
      items_.push_back({d, SortDepth(*d), uint32_t(items_.size())});
  SortItems(items_);

  world.AllCameras(cameras_);
  const std::vector<Camera*>& cameras = cameras_;
  // Something must clear the frame: a first camera that does not (or no camera) gets black underneath.
  if (cameras.empty() || !cameras.front()->clearBackground) list.AddClear(Color::Black());
  for (Camera* cam : cameras) {
    if (cam->clearBackground) list.AddClear(cam->backgroundColor.WithAlpha(1));
    const Mat4 toPixels = CameraToPixels(*cam, screen);
    const float cameraPx = DrawContext::PixelsPerUnit(toPixels);
    for (const Item& item : items_) {
      GameObject& o = item.drawable->gameObject();
      if (!cam->SeesLayer(o.layer())) continue;
      const Mat4 m = toPixels.MulAffine(o.LocalToWorld());
      DrawContext ctx{list, mesher, m, DrawContext::PixelsPerUnit(m), points_, points2_, cameraPx};
      item.drawable->Emit(ctx);
    }
  }
  AppendCanvases(world, list, mesher, points_, points2_, canvasScratch_);
}

}  // namespace qs
