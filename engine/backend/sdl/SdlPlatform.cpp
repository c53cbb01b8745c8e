#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/HandOverAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/backend/sdl/BrowserStorage.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSoundOpener.h"
#include "engine/backend/sdl/SdlTextures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/shim/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/PageFiles.h"
#include "engine/backend/web/PageSafeArea.h"
#endif

namespace qs {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options) {
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  if (!p->Init(options)) return nullptr;  // the destructor undoes what did start
  return p;
}

bool SdlPlatform::Init(const SdlPlatformOptions& o) {
  headless_ = o.headless;
  startTicks_ = SDL_GetPerformanceCounter();
  if (const char* v = SDL_getenv("QS_REDRAW_EVERY_FRAME")) alwaysRedraw_ = *v && *v != '0';
  // Headless runs draw into an offscreen window: no display needed, same renderer.
  if (headless_ && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches arrive as touches only; the first one drives the pointer through Input.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("[Platform] SDL could not start: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("[Platform] SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  imgStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!imgStarted_) Log::Warning(std::string("[Platform] No PNG support: ") + IMG_GetError());

  const std::filesystem::path assets(o.assetsDir);
#ifdef __EMSCRIPTEN__
  assetsDir_ = o.assetsDir;
  // Before the first scene asks for its music: what the page fetches later is waited for.
  ExpectPageLateFiles();
#endif
  OpenSound(assets);

  int w = std::max(1, o.width), h = std::max(1, o.height);
  SDL_Rect usable;
  if (!headless_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
    // Keep the portrait shape on a screen too short for the window.
    const float k = float(usable.h) * 0.9f / float(h);
    w = std::max(1, int(float(w) * k));
    h = std::max(1, int(float(h) * k));
  }
  const Uint32 windowFlags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, windowFlags);
  if (!window_) {
    Log::Error(std::string("[Platform] No window: ") + SDL_GetError());
    return false;
  }
  renderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (headless_ ? 0 : SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error(std::string("[Platform] No renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) || (info.name && std::strcmp(info.name, "software") == 0);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  fonts_ = std::make_unique<SdlFonts>(assets / "fonts");
  textures_ = std::make_unique<SdlTextures>(renderer_, assets);
  drawer_ = std::make_unique<SdlRenderer>(renderer_, *fonts_, *textures_, software_);
  measurerScope_ = std::make_unique<ScopedTextMeasurer>(fonts_.get());
  audioScope_ = std::make_unique<ScopedAudioDevice>(audio_.get());
  if (headless_) idleWaitMs_ = 0;
#ifdef __EMSCRIPTEN__
  InstallBrowserStorageSync();
  SDL_SetEventFilter(&SdlPlatform::LifecycleFilter, this);
#endif
  return true;
}

void SdlPlatform::OpenSound(const std::filesystem::path& assets) {
  if (headless_) {
    audio_ = std::make_unique<NullAudioDevice>(assets);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A plain page has no threads; the browser opens its audio at once (it
  // starts with the first click or key anyway).
  std::string noSound;
  audio_ = OpenSdlSound(assets, noSound);
  if (!audio_) {
    Log::Warning("[Audio] No sound device (" + noSound + "); sounds are recorded, not played");
    audio_ = std::make_unique<NullAudioDevice>(assets);
  }
#else
  // Finding the sound device can take a tenth of a second or more (loading
  // the mixer's libraries, ALSA reading its configuration and probing
  // cards). It starts here, before the window, so that it runs beside the
  // making of the GL context, on a helper thread; when it loses the
  // process's loader lock to the GL driver it takes longer than the first
  // frame, so the game plays on a stand-in until the frame after the first
  // is presented (engine/audio/HandOverAudioDevice.h). The helper touches
  // only the audio subsystem and the mixer.
  auto device = std::make_unique<HandOverAudioDevice>(assets);
  device->StartOpening([assets](std::string& whyNot) { return OpenSdlSound(assets, whyNot); });
  handOver_ = device.get();
  audio_ = std::move(device);
#endif
}

#ifdef __EMSCRIPTEN__
// A hidden tab gets no more animation frames, so its hide event would wait in
// the queue until the tab is back; a closing page gets none at all. Both are
// acted on as they arrive, and not queued again (the page has one thread:
// this runs between frames).
int SdlPlatform::LifecycleFilter(void* self, SDL_Event* e) {
  auto* p = static_cast<SdlPlatform*>(self);
  const bool now = e->type == SDL_APP_TERMINATING ||
                   (e->type == SDL_WINDOWEVENT &&
                    (e->window.event == SDL_WINDOWEVENT_HIDDEN || e->window.event == SDL_WINDOWEVENT_SHOWN));
  if (!now || !p->world_) return 1;
  p->Handle(*p->world_, *e);
  return 0;
}
#endif

SdlPlatform::~SdlPlatform() {
#ifdef __EMSCRIPTEN__
  SDL_SetEventFilter(nullptr, nullptr);
  RemoveBrowserStorageSync();
#endif
  // Uninstall first, then free in the reverse order of creation.
  audioScope_.reset();
  measurerScope_.reset();
  audio_.reset();
  drawer_.reset();
  textures_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (imgStarted_) IMG_Quit();
  if (ttfStarted_) TTF_Quit();
  if (sdlStarted_) SDL_Quit();
}

Vec2 SdlPlatform::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

PlatformKind SdlPlatform::Kind() const {
  const std::string p = SDL_GetPlatform();
  if (p == "Android" || p == "iOS") return PlatformKind::Mobile;
  if (p == "Emscripten") return PlatformKind::Web;
  return PlatformKind::Desktop;
}

std::string SdlPlatform::RendererName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  return info.name ? info.name : "";
}

int SdlPlatform::LastDrawCalls() const { return drawer_->DrawCalls(); }

bool SdlPlatform::SetClipboardText(const std::string& text) {
#ifdef __EMSCRIPTEN__
  // SDL keeps a clipboard of its own in the browser; the page's is the one
  // the player pastes from. The write needs the tap that asked for it, which
  // the button's release is.
  EM_ASM(
      {
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(UTF8ToString($0)).catch(function(e) {
            console.warn("Could not copy: " + e);
          });
      },
      text.c_str());
  return true;
#else
  if (headless_) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("[Platform] Could not copy to the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
#endif
}

bool SdlPlatform::OpenUrl(const std::string& url) {
  if (headless_) {
    Log::Info("[Platform] Not opening " + url + " (headless)");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("[Platform] Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void SdlPlatform::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redraw_ = true;
}

bool SdlPlatform::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlPlatform::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

Rect SdlPlatform::SafeArea() const {
#ifdef __EMSCRIPTEN__
  const Vec2 size = DrawableSize();
  if (!(size == safeAreaFor_)) {
    safeAreaFor_ = size;
    safeArea_ = PageSafeArea(size);
  }
  return safeArea_;
#else
  return Platform::SafeArea();
#endif
}

Vec2 SdlPlatform::WindowToPixels(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 px = DrawableSize();
  const float sx = ww > 0 ? px.x / float(ww) : 1, sy = wh > 0 ? px.y / float(wh) : 1;
  // SDL counts y down from the top; the engine counts it up from the bottom.
  return {float(x) * sx, px.y - float(y) * sy};
}

void SdlPlatform::SetPaused(World& world, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world.SendApplicationPause(paused);
  if (paused) return;
  redraw_ = true;
  // A hidden or minimised window hears no release: ask the system whether
  // the button is still down, or the game draws on with no button held and
  // takes the next press for a move.
  if (mouseHeld_ && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
    mouseHeld_ = false;
    world.input().InjectPointerUp(mousePx_);
  }
}

void SdlPlatform::Quit(World& world) {
  if (!quitSent_) {
    quitSent_ = true;
    world.SendApplicationQuit();
  }
  world.RequestQuit();
}

void SdlPlatform::PollEvents(World& world) {
  world_ = &world;
  // Once the first frame is on screen, the sound device takes over as soon as it is open.
  // A fixed-step run waits for it, so that it lands on the same frame every run.
  if (handOver_ && haveFrame_ && handOver_->Opening()) {
    if (world.time().FixedStep() > 0)
      handOver_->WaitAndPoll();
    else
      handOver_->Poll();
  }
  int wait = 0;
  // A browser calls each frame itself (and a wait there would only hold up
  // its one thread): never wait for events there.
  if (!headless_ && !kHostPacesFrames) {
    if (paused_)
      wait = 100;
    else if (idleWaitMs_ > 0 && stillFrames_ >= kStillFramesBeforeWaiting)
      wait = idleWaitMs_;
  }
  SDL_Event e;
  if (wait > 0 && SDL_WaitEventTimeout(&e, wait)) Handle(world, e);
  while (SDL_PollEvent(&e)) Handle(world, e);
#ifdef __EMSCRIPTEN__
  if (TakeArrivedPageLateFiles()) redraw_ = true;
#endif
  audio_->LoadArrived();
}

void SdlPlatform::Handle(World& world, const SDL_Event& e) {
  Input& in = world.input();
  const Vec2 size = DrawableSize();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Quit(world);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(world, true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(world, false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Quit(world);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(world, true);
          break;
        // A headless window is hidden from the start: that is no pause.
        case SDL_WINDOWEVENT_HIDDEN:
          if (!headless_) SetPaused(world, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(world, false);
          break;
        // On a phone, losing focus means another app is in front.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Kind() == PlatformKind::Mobile) SetPaused(world, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (Kind() == PlatformKind::Mobile) SetPaused(world, false);
          break;
        // The game draws its own mouse cursor: it goes when the mouse leaves.
        case SDL_WINDOWEVENT_LEAVE:
          in.InjectPointerLeave();
          stillFrames_ = 0;
          break;
        case SDL_WINDOWEVENT_ENTER:
          in.InjectPointerEnter();
          stillFrames_ = 0;
          break;
        default:
          redraw_ = true;
          break;  // exposed, resized, moved: draw again
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mousePx_ = WindowToPixels(e.button.x, e.button.y);
      mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
      if (mouseHeld_)
        in.InjectPointerDown(mousePx_);
      else
        in.InjectPointerUp(mousePx_);
      stillFrames_ = 0;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mousePx_ = WindowToPixels(e.motion.x, e.motion.y);
      in.InjectPointerMove(mousePx_);
      stillFrames_ = 0;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, y down.
      const Vec2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
      const auto id = int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        in.InjectTouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        in.InjectTouchMove(id, p);
      else
        in.InjectTouchUp(id, p);
      stillFrames_ = 0;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (!name || !*name) break;
      if (e.type == SDL_KEYDOWN)
        in.InjectKeyDown(name);
      else
        in.InjectKeyUp(name);
      stillFrames_ = 0;
      break;
    }
    case SDL_RENDER_DEVICE_RESET:
      drawer_->DeviceLost();
      redraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::DrawAndPresent(const RenderList& list, bool present) {
  drawer_->Draw(list);
  if (present) SDL_RenderPresent(renderer_);
}

void SdlPlatform::Render(World& world) {
  if (paused_ && !headless_) return;  // nobody sees a minimised window
  builder_.Build(world, next_);
  if (!redraw_ && !alwaysRedraw_ && haveFrame_ && next_.SameAs(last_)) {
    ++stillFrames_;
    return;
  }
  DrawAndPresent(next_, true);
  std::swap(last_, next_);
  if (!haveFrame_) {
    const double ms =
        double(SDL_GetPerformanceCounter() - startTicks_) * 1000.0 / double(SDL_GetPerformanceFrequency());
    const Vec2 size = DrawableSize();
    Log::Info("[Platform] First frame presented (" + RendererName() + ", " + std::to_string(int(size.x)) +
              "x" + std::to_string(int(size.y)) + ") " + std::to_string(int(ms)) +
              " ms after the platform started");
#ifdef __EMSCRIPTEN__
    // The first frame is on screen: what it did not wait for comes now.
    StartFetchingPageLateFiles(assetsDir_);
#endif
  }
  haveFrame_ = true;
  redraw_ = false;
  stillFrames_ = 0;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  if (!haveFrame_) {
    Log::Warning("[Platform] No frame has been drawn yet; no screenshot");
    return false;
  }
  // What was presented cannot be read back reliably; the same list draws the same picture.
  DrawAndPresent(last_, false);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
    Log::Error(std::string("[Platform] Could not read the frame back: ") + SDL_GetError());
    return false;
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("[Platform] Could not write " + path + ": " + IMG_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace qs
