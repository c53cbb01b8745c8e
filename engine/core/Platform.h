#pragma once
// What the world needs from a platform backend. The null backend records;
// the SDL2 backend opens a window, reads devices and draws.

#include <algorithm>
#include <string>

#include "engine/core/Math.h"

namespace qs {

class World;

enum class PlatformKind { Desktop, Mobile, Web, Editor, Headless };

class Platform {
 public:
  virtual ~Platform() = default;
  // Step 1 of the frame: feed input and application events into the world.
  virtual void PollEvents(World& world) = 0;
  // Step 10: draw what the world's cameras see.
  virtual void Render(World& world) = 0;
  virtual Vec2 DrawableSize() const = 0;
  virtual PlatformKind Kind() const = 0;
  virtual std::string VersionText() const { return "0.1.0"; }
  // Opens a web address in the user's browser; false when it could not.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Puts text on the system clipboard; false when there is none to reach.
  virtual bool SetClipboardText(const std::string& text) {
    (void)text;
    return false;
  }
  virtual void SetFullscreen(bool) {}
  virtual bool Fullscreen() const { return false; }
  virtual void SetCursorVisible(bool) {}
  // The application is in the background (minimised or hidden window): the
  // world polls events but runs no frame.
  virtual bool AppPaused() const { return false; }
  // What the host reports around the drawable in pixels: notches, rounded
  // corners, system bars (a browser page's safe-area insets, a phone's cutouts).
  struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  void SetSafeAreaInsets(Insets insets) { insets_ = insets; }
  Insets SafeAreaInsets() const { return insets_; }
  // The safe area (pixels, bottom-left origin): the drawable without the
  // insets; the whole screen on desktop, where there are none.
  virtual Rect SafeArea() const {
    const Vec2 s = DrawableSize();
    const Insets& i = insets_;
    return {i.left, i.bottom, std::max(0.0f, s.x - i.left - i.right), std::max(0.0f, s.y - i.bottom - i.top)};
  }
  // Writes the last presented frame as PNG; false when not possible.
  virtual bool SaveScreenshot(const std::string& path) {
    (void)path;
    return false;
  }

 private:
  Insets insets_{};
};

// Screen-space interface: sees the pointer before the world's colliders.
class ScreenUi {
 public:
  virtual ~ScreenUi() = default;
  // Returns true when the press of this frame landed on a control (the world then ignores it).
  virtual bool DispatchPointer(World& world) = 0;
  virtual bool IsPointerOverControl(World& world) const = 0;
};

}  // namespace qs
