#pragma once
// The headless platform: a fixed drawable size, no window, no devices. It
// builds each frame's render list exactly as a real backend would and keeps
// the last one, and records what the game asked of it, so tests can check.

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"

namespace qs {

class NullPlatform : public Platform {
 public:
  explicit NullPlatform(Vec2 size = {540, 960}) : size_(size), safeArea_{0, 0, size.x, size.y} {}

  void PollEvents(World&) override {}
  void Render(World& world) override;
  Vec2 DrawableSize() const override { return size_; }
  // Also resets the safe area to the whole screen.
  void SetDrawableSize(Vec2 s) {
    size_ = s;
    safeArea_ = {0, 0, s.x, s.y};
  }
  PlatformKind Kind() const override { return kind_; }
  // Lets tests play a phone or a desktop.
  void SetKind(PlatformKind k) { kind_ = k; }
  bool OpenUrl(const std::string& url) override {
    openedUrls_.push_back(url);
    return false;
  }
  // Kept, so a test can read what the game copied.
  bool SetClipboardText(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  const std::string& ClipboardText() const { return clipboard_; }
  void SetFullscreen(bool on) override { fullscreen_ = on; }
  bool Fullscreen() const override { return fullscreen_; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  Rect SafeArea() const override { return safeArea_; }
  void SetSafeArea(Rect r) { safeArea_ = r; }

  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  int RenderedFrames() const { return renderedFrames_; }
  bool CursorVisible() const { return cursorVisible_; }
  // The render list of the last frame drawn.
  const RenderList& LastRenderList() const { return list_; }

 private:
  Vec2 size_;
  Rect safeArea_;
  PlatformKind kind_ = PlatformKind::Headless;
  std::vector<std::string> openedUrls_;
  std::string clipboard_;
  int renderedFrames_ = 0;
  bool fullscreen_ = false;
  bool cursorVisible_ = true;
  RenderListBuilder builder_;
  RenderList list_;
};

}  // namespace qs
