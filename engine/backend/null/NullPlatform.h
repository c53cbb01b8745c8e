#pragma once
// The headless platform: a fixed drawable size, no window, no devices. It
// records what the game asked of it so tests can check.

#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace qs {

class NullPlatform : public Platform {
 public:
  explicit NullPlatform(Vec2 size = {540, 960}) : size_(size) {}
  void PollEvents(World&) override {}
  void Render(World&) override { ++renderedFrames_; }
  Vec2 DrawableSize() const override { return size_; }
  void SetDrawableSize(Vec2 s) { size_ = s; }
  PlatformKind Kind() const override { return PlatformKind::Headless; }
  bool OpenUrl(const std::string& url) override {
    openedUrls_.push_back(url);
    return false;
  }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  int RenderedFrames() const { return renderedFrames_; }

 private:
  Vec2 size_;
  std::vector<std::string> openedUrls_;
  int renderedFrames_ = 0;
};

}  // namespace qs
