#pragma once
// The canvas layer as the world's screen interface: finds the control under
// the pointer and sends it pointer-down and click events before the world's
// colliders see the pointer.
//
// The control under a point is the topmost raycast-target graphic whose
// rectangle holds it: canvases from the highest sortingOrder down, and in a
// canvas the last drawn first. The event then goes up from that graphic's
// object to the nearest object that handles it (a PointerDownTrigger or a
// Button for the press, a Button for the click).
//
// It keeps no state of its own (a press in progress is kept on the canvas
// it landed on), so one shared instance serves every world; it only keeps
// working lists for their memory.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Platform.h"
#include "engine/ui/CanvasLayout.h"

namespace qs {

class GameObject;
class UiGraphic;
class Canvas;

struct UiHit {
  UiGraphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  explicit operator bool() const { return graphic != nullptr; }
};

class CanvasInput : public ScreenUi {
 public:
  static CanvasInput& Shared();

  bool DispatchPointer(World& world) override;
  bool IsPointerOverControl(World& world) const override;

  // The raycast-target graphic under a pixel position; scratch is working
  // storage the caller may keep between calls.
  static UiHit Raycast(World& world, Vec2 px, CanvasScratch& scratch);

 private:
  // Working storage only, kept for its memory (everything runs on one
  // thread); it holds nothing from one call to the next.
  mutable CanvasScratch scratch_;
  std::vector<Canvas*> held_;
};

}  // namespace qs
