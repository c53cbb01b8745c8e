#include "engine/render/RenderListBuilder.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/CanvasDrawing.h"

namespace qs {
namespace {

// World units to pixels for a camera: its view rectangle onto the whole drawable area.
Mat4 CameraToPixels(const Camera& cam, Vec2 screen) {
  const Rect r = cam.ViewRect();
  if (r.w <= 0 || r.h <= 0) return Mat4::Scaling({0, 0, 0});
  return Mat4::Scaling({screen.x / r.w, screen.y / r.h, 1}) * Mat4::Translation({-r.x, -r.y, 0});
}

// The product of a camera's toPixels, which only scales and shifts (cameras
// here do not turn), with an object's world matrix: a third of MulAffine's
// arithmetic, paid for every drawable in every camera. The terms left out
// multiply zeros; all they could change is the sign of a zero.
Mat4 ScaleShiftTimes(const Mat4& s, const Mat4& o) {
  // Written out: as a loop with the shift as a condition GCC keeps the loop
  // and the branches, several times the arithmetic, for every drawable.
  // Adding 0 turns a -0 into 0, as the full product does, so the matrix is
  // the same bit for bit.
  const float sx = s.m[0], sy = s.m[5], sz = s.m[10];
  Mat4 r;
  r.m[0] = sx * o.m[0] + 0.0f;
  r.m[1] = sy * o.m[1] + 0.0f;
  r.m[2] = sz * o.m[2] + 0.0f;
  r.m[3] = 0;
  r.m[4] = sx * o.m[4] + 0.0f;
  r.m[5] = sy * o.m[5] + 0.0f;
  r.m[6] = sz * o.m[6] + 0.0f;
  r.m[7] = 0;
  r.m[8] = sx * o.m[8] + 0.0f;
  r.m[9] = sy * o.m[9] + 0.0f;
  r.m[10] = sz * o.m[10] + 0.0f;
  r.m[11] = 0;
  r.m[12] = sx * o.m[12] + s.m[12];
  r.m[13] = sy * o.m[13] + s.m[13];
  r.m[14] = sz * o.m[14] + s.m[14];
  r.m[15] = 1;
  return r;
}

// Items carry their place in creation order as the last key, so a plain sort
// gives the stable order without the buffer a stable sort allocates, and no
// two items tie: exactly one order of them is sorted.
template <class ItemT>
bool DrawsBefore(const ItemT& a, const ItemT& b) {
  if (a.drawable->sortingLayer != b.drawable->sortingLayer)
    return a.drawable->sortingLayer < b.drawable->sortingLayer;
  if (a.drawable->sortingOrder != b.drawable->sortingOrder)
    return a.drawable->sortingOrder < b.drawable->sortingOrder;
  if (a.z != b.z) return a.z > b.z;  // farther first
  return a.order < b.order;
}

template <class ItemT>
void SortItems(std::vector<ItemT>& items) {
  std::sort(items.begin(), items.end(), DrawsBefore<ItemT>);
}

// A depth that cannot be ordered (NaN) sorts as 0, so the order stays strict.
// The world matrix is kept and needed for drawing anyway; its translation is
// the world position worked out the same way.
float SortDepth(const Drawable& d) {
  const float z = d.gameObject().LocalToWorld().m[14];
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

bool RenderListBuilder::SortLikeLastFrame() {
  const uint64_t last = build_;
  if (last == 0) return false;
  // Last frame's order, with the drawables that left it skipped; then the
  // ones it did not have, in creation order.
  byLastRank_.assign(lastCount_, 0);
  size_t fresh = 0;
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Drawable& d = *items_[i].drawable;
    if (d.lastBuild_ == last && d.lastRank_ < lastCount_)
      byLastRank_[d.lastRank_] = i + 1;
    else
      ++fresh;
  }
  // Many newcomers (a scene just loaded) are cheaper to sort outright.
  if (fresh > items_.size() / 2 + 8) return false;
  sorted_.clear();
  for (uint32_t k : byLastRank_)
    if (k) sorted_.push_back(items_[k - 1]);
  for (const Item& item : items_)
    if (!(item.drawable->lastBuild_ == last && item.drawable->lastRank_ < lastCount_))
      sorted_.push_back(item);
  // Usually sorted already, or nearly (a card sliding over a neighbour): an
  // insertion sort costs one pass plus the moves, and gives up for a full
  // sort once the moves pass a budget.
  size_t moves = 2 * sorted_.size() + 64;
  for (size_t i = 1; i < sorted_.size(); ++i) {
    const Item x = sorted_[i];
    size_t j = i;
    for (; j > 0 && DrawsBefore(x, sorted_[j - 1]); --j) {
      if (moves-- == 0) return false;
      sorted_[j] = sorted_[j - 1];
    }
    sorted_[j] = x;
  }
  items_.swap(sorted_);
  return true;
}

void RenderListBuilder::Build(World& world, RenderList& list) {
  const Vec2 screen = world.ScreenSize();
  list.Clear(screen);
  ShapeMesher mesher(list, meshScratch_);

  items_.clear();
  // Room for every drawable there is, shown or not: the number shown changes
  // in any frame (objects shown and hidden), the number there is only in
  // frames that make or free them, so the working lists never grow in the
  // others.
  const std::vector<Drawable*>& drawables = world.ComponentsOfType<Drawable>();
  if (items_.capacity() < drawables.size()) {
    const size_t room = drawables.size() + drawables.size() / 4;
    items_.reserve(room);
    sorted_.reserve(room);
    byLastRank_.reserve(room);
  }
  // Room for the characters every label can hold without growing itself, so
  // a label shown for the first time (a hint) never grows the list's text.
  size_t characters = 0;
  for (const TextLabel* l : world.ComponentsOfType<TextLabel>()) characters += l->style.text.capacity();
  list.ReserveText(characters);
  // The per-type list is in creation order, so the stable sort keeps that as the last key.
  for (Drawable* d : drawables)
    if (d->gameObject().activeInHierarchy() && d->enabled())
      items_.push_back({d, SortDepth(*d), uint32_t(items_.size())});
  if (!SortLikeLastFrame()) SortItems(items_);
  // Builds are numbered across builders, so a drawable never takes another
  // builder's place for this one's.
  static std::atomic<uint64_t> builds{0};
  build_ = ++builds;
  lastCount_ = items_.size();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    items_[i].drawable->lastRank_ = i;
    items_[i].drawable->lastBuild_ = build_;
  }

  sharedMeshes_.Clear();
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
      const Mat4 m = ScaleShiftTimes(toPixels, o.LocalToWorld());
      DrawContext ctx{list,    mesher,   m,        DrawContext::PixelsPerUnit(m),
                      points_, points2_, cameraPx, &sharedMeshes_};
      item.drawable->Emit(ctx);
    }
  }
  AppendCanvases(world, list, mesher, points_, points2_, canvasScratch_);
}

}  // namespace qs
