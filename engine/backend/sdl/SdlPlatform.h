#pragma once
// The SDL2 platform: a resizable, high-DPI aware window (or an offscreen one
// when headless), input from mouse, touch and keyboard, drawing through
// SDL_Renderer, text through SDL2_ttf, images through SDL2_image, sound
// through SDL2_mixer (or the recording null device when there is none) and
// PNG screenshots of what the window shows.
//
// The sound device is opened on a helper thread while the window and the GL
// context are made; until it is open (and at the earliest in the frame after
// the first one is presented) the game plays on a recording stand-in, which
// then hands over what it was asked (engine/audio/HandOverAudioDevice.h).
// The first frame never waits for the sound system.
//
// Idle frames: each frame's render list is compared with the last one drawn;
// an unchanged frame is not drawn or presented again. After a few unchanged
// frames PollEvents waits for an event (up to IdleWait milliseconds) instead
// of returning at once, so a still screen costs almost no processor time,
// and any input wakes the loop at once. Headless platforms never wait.
// QS_REDRAW_EVERY_FRAME=1 in the environment turns the comparison off (for
// measuring the cost of drawing).
//
// The first frame presented logs one line, with the renderer, the drawable
// size and the time since the platform started.

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Platform.h"
#include "engine/core/WindowPlatform.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/TextMeasurer.h"

namespace qs {

using SdlPlatformOptions = WindowPlatformOptions;

class HandOverAudioDevice;
class SdlFonts;
class SdlTextures;
class SdlRenderer;

class SdlPlatform : public Platform {
 public:
  // nullptr (with a log line) when SDL cannot open a window and a renderer.
  static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void PollEvents(World& world) override;
  void Render(World& world) override;
  Vec2 DrawableSize() const override;
  PlatformKind Kind() const override;
  bool OpenUrl(const std::string& url) override;
  bool SetClipboardText(const std::string& text) override;
  void SetFullscreen(bool on) override;
  bool Fullscreen() const override;
  void SetCursorVisible(bool visible) override;
  // In a browser page, the canvas less the page's safe-area insets.
  Rect SafeArea() const override;
  // A headless window is nobody's to watch: it keeps its fixed steps.
  bool AppPaused() const override { return paused_ && !headless_; }
  // Draws the last frame again and writes it as PNG.
  bool SaveScreenshot(const std::string& path) override;

  // --- idle ---
  // How long PollEvents may wait for an event once the screen has been still
  // for StillFramesBeforeWaiting frames (milliseconds; 0: never wait).
  void SetIdleWait(int milliseconds) { idleWaitMs_ = milliseconds; }
  int IdleWait() const { return idleWaitMs_; }
  static constexpr int kStillFramesBeforeWaiting = 8;
  // Frames in a row whose picture did not change (and were not drawn again).
  int StillFrames() const { return stillFrames_; }
  // Makes the next frame draw even if it looks the same.
  void RequestRedraw() { redraw_ = true; }

  // --- inspection ---
  const RenderList& LastRenderList() const { return last_; }
  // Geometry draw calls of the last frame drawn.
  int LastDrawCalls() const;
  std::string RendererName() const;
  AudioDevice& Audio() { return *audio_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  SdlPlatform() = default;
  bool Init(const SdlPlatformOptions& options);
  void OpenSound(const std::filesystem::path& assets);
  void Handle(World& world, const SDL_Event& e);
  void SetPaused(World& world, bool paused);
  void Quit(World& world);
  Vec2 WindowToPixels(int x, int y) const;
  void DrawAndPresent(const RenderList& list, bool present);
#ifdef __EMSCRIPTEN__
  static int LifecycleFilter(void* self, SDL_Event* e);
#endif

  World* world_ = nullptr;  // the world of the last PollEvents
  bool sdlStarted_ = false, ttfStarted_ = false, imgStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFonts> fonts_;
  std::unique_ptr<SdlTextures> textures_;
  std::unique_ptr<SdlRenderer> drawer_;
  std::unique_ptr<AudioDevice> audio_;
  HandOverAudioDevice* handOver_ = nullptr;  // audio_, while it may still hand over
  std::unique_ptr<ScopedTextMeasurer> measurerScope_;
  std::unique_ptr<ScopedAudioDevice> audioScope_;

  bool headless_ = false;
  bool software_ = false;
  bool paused_ = false;
  bool quitSent_ = false;
  bool redraw_ = true;
  bool haveFrame_ = false;
  bool alwaysRedraw_ = false;
  // The left mouse button as the game last heard of it, and where the mouse
  // was then: a release that happened while the window was away is sent on
  // its return.
  bool mouseHeld_ = false;
  Vec2 mousePx_{};
  uint64_t startTicks_ = 0;
#ifdef __EMSCRIPTEN__
  std::string assetsDir_;  // where the page's late files go
  // The page's safe area, measured again when the drawable changes size.
  mutable Rect safeArea_{};
  mutable Vec2 safeAreaFor_{-1, -1};
#endif
  int idleWaitMs_ = 50;
  int stillFrames_ = 0;
  RenderListBuilder builder_;
  RenderList last_, next_;
};

}  // namespace qs
