// The tutorial panel: it slides down in front of the open menu with a
// dimming hider behind it, shows the tutorial video's first picture as a
// still, and plays the looping, silent video when its play button is
// pressed. A source that fails is answered once by the other one (the file
// in the read-only data folder or the clip packed with the game); a second
// failure is logged and the panel stays usable.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Disc.h"
#include "engine/render/Drawable.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kWebBuild = true;
#else
constexpr bool kWebBuild = false;
#endif

constexpr const char* kRenderTextureName = "TutorialVideoRT";
// The video's first picture as an image, for a build or a browser with no
// video decoder: the panel shows it, with no play button.
constexpr const char* kTutorialStill = "images/tutorial_still.png";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// A path's characters escaped for a "file" URI: everything but the
// unreserved characters, "/" and the drive colon becomes %XX.
std::string EscapeUriPath(std::string_view path) {
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':') {
      out.push_back(char(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// A drawable's area in the world: centre and width x height.
bool WorldBounds(const Drawable* d, Vec3& centre, Vec2& size) {
  if (!d) return false;
  const GameObject& o = d->gameObject();
  const Vec3 scale = o.LossyScale();
  Vec2 local{1, 1};
  if (auto* r = dynamic_cast<const RoundedRect*>(d))
    local = {r->width, r->height};
  else if (auto* s = dynamic_cast<const Sprite*>(d))
    local = s->size;
  centre = o.Position();
  size = {std::abs(local.x * scale.x), std::abs(local.y * scale.y)};
  return true;
}

void CollectTexts(GameObject* o, std::vector<Ref<TextLabel>>& out) {
  for (auto* t : o->GetComponents<TextLabel>()) out.push_back(t->RefTo<TextLabel>());
  for (GameObject* c : o->Children()) CollectTexts(c, out);
}

}  // namespace

VideoPlayer* EndlessWorldUiController::TutorialVideoPlayer() const { return tutorialVideoPlayer.get(); }
Sprite* EndlessWorldUiController::TutorialVideoOutputRenderer() const {
  return tutorialVideoOutputRenderer.get();
}

// --- resolving the panel ---

void EndlessWorldUiController::ResolveTutorialReferences() {
  GameObject* panel = FindTransformByName("VideoPlace");
  if (!panel) return;
  tutorialRoot = panel->GetRef();
  if (GameObject* hider = FindChildByName(panel, "Hider")) {
    tutorialHiderRoot = hider->GetRef();
    if (auto* rect = hider->GetComponent<RoundedRect>()) {
      tutorialHiderRect = rect->RefTo<RoundedRect>();
      tutorialHiderBaseColor = rect->color;
    }
    // The hider dims what is behind the panel; it fades, it does not slide with it.
    if (hider->parent() == panel) hider->SetParent(nullptr, true);
  }
  if (GameObject* play = FindChildByName(panel, "PlayButton")) {
    tutorialPlayButton = play->GetRef();
    if (auto* d = play->GetComponent<Drawable>()) tutorialPlayButtonRenderer = d->RefTo<Drawable>();
    EnsurePlayButtonCollider(play);
  }
  GameObject* videoSpace = FindChildByName(panel, "VideoSpace");
  if (videoSpace) {
    if (auto* d = videoSpace->GetComponent<Drawable>()) tutorialVideoRenderer = d->RefTo<Drawable>();
    VideoPlayer* player = videoSpace->GetComponent<VideoPlayer>();
    if (!player) {
      player = videoSpace->AddComponent<VideoPlayer>();
      player->playOnAwake = false;
    }
    tutorialVideoPlayer = player->RefTo<VideoPlayer>();
  }
  EnsureTutorialVideoSurface(videoSpace);
  tutorialTexts.clear();
  CollectTexts(panel, tutorialTexts);
  for (auto& t : tutorialTexts)
    if (TextLabel* label = t.get()) label->sortingOrder = tutorialForegroundSortingOrder;
  if (Drawable* d = tutorialPlayButtonRenderer.get()) d->sortingOrder = tutorialForegroundSortingOrder;
  ConfigureTutorialVideoPlayer();
}

void EndlessWorldUiController::EnsurePlayButtonCollider(GameObject* playButton) {
  if (!playButton || playButton->GetComponent<Collider>()) return;
  auto* box = playButton->AddComponent<BoxCollider>();
  box->size = {1, 1, 0.25f};
  // A sprite with an image gives the button its size, a drawn disc its
  // diameter (a tap anywhere on the disc counts); anything else is a unit square.
  if (auto* sprite = playButton->GetComponent<Sprite>(); sprite && !sprite->texture.empty())
    box->size = {std::max(0.1f, sprite->size.x), std::max(0.1f, sprite->size.y), 0.25f};
  else if (auto* disc = playButton->GetComponent<Disc>())
    box->size = {std::max(0.1f, 2 * disc->radius), std::max(0.1f, 2 * disc->radius), 0.25f};
}

void EndlessWorldUiController::EnsureTutorialVideoSurface(GameObject* videoSpace) {
  GameObject* panel = tutorialRoot.get();
  if (!panel) return;
  GameObject* surface = FindChildByName(panel, "TutorialVideoScreen");
  if (!surface) {
    // A unit quad: our sprite with no image of its own yet.
    surface = world().CreateObject("TutorialVideoScreen", panel);
    surface->SetLocalPosition({0, 0, 0});
    surface->AddComponent<Sprite>();
  }
  auto* sprite = surface->GetComponent<Sprite>();
  if (!sprite) return;
  tutorialVideoOutputRenderer = sprite->RefTo<Sprite>();
  sprite->sortingOrder = std::max(0, tutorialForegroundSortingOrder - 1);
  if (Drawable* space = videoSpace ? videoSpace->GetComponent<Drawable>() : nullptr)
    sprite->sortingLayer = space->sortingLayer;
  const float m = std::max(0.1f, tutorialVideoSizeMultiplier);
  if (!videoSpace) {
    surface->SetLocalPosition({0, 0, 0.01f});
    surface->SetLocalScale({3.5f * m, 3.5f * m, 1});
    return;
  }
  Vec3 centre = videoSpace->Position();
  Vec2 size{6, 3.5f};
  WorldBounds(videoSpace->GetComponent<Drawable>(), centre, size);
  // Our cameras look along +z.
  surface->SetPosition(centre + Vec3{0, 0, 0.01f});
  surface->SetEulerAngles(videoSpace->EulerAngles());
  const float s = std::min(size.x, size.y) * m;
  Vec3 panelScale = panel->LossyScale();
  if (std::abs(panelScale.x) < 0.0001f) panelScale.x = 1;
  if (std::abs(panelScale.y) < 0.0001f) panelScale.y = 1;
  surface->SetLocalScale({s / panelScale.x, s / panelScale.y, 1});
}

void EndlessWorldUiController::RefreshTutorialVideoSurface() {
  GameObject* panel = tutorialRoot.get();
  if (!panel) return;
  if (Drawable* d = tutorialVideoRenderer.get())
    EnsureTutorialVideoSurface(&d->gameObject());
  else
    EnsureTutorialVideoSurface(FindChildByName(panel, "VideoSpace"));
}

void EndlessWorldUiController::SetTutorialVideoSizeMultiplier(float multiplier) {
  tutorialVideoSizeMultiplier = std::max(0.1f, multiplier);
  RefreshTutorialVideoSurface();
}

// --- the player ---

void EndlessWorldUiController::ConfigureTutorialVideoPlayer() {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (!p) return;
  // Pictures are always fitted inside keeping their aspect ratio, and a
  // video's sound is never decoded: nothing to set for either.
  p->playOnAwake = false;
  p->waitForFirstFrame = true;
  p->skipOnDrop = true;
  p->isLooping = true;
  p->sendFrameReadyEvents = false;
  ConfigureTutorialVideoSource();
  ConfigureTutorialVideoOutput();
  UnsubscribeTutorialVideoEvents();
  const Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  p->prepareCompleted.Add(this, [self](VideoPlayer& v) {
    if (auto* c = self.get()) c->OnTutorialVideoPrepared(v);
  });
  p->started.Add(this, [self](VideoPlayer& v) {
    if (auto* c = self.get()) c->OnTutorialVideoStarted(v);
  });
  p->frameReady.Add(this, [self](VideoPlayer& v, int64_t frame) {
    if (auto* c = self.get()) c->OnTutorialVideoFrameReady(v, frame);
  });
  p->errorReceived.Add(this, [self](VideoPlayer& v, const std::string& message) {
    if (auto* c = self.get()) c->OnTutorialVideoError(v, message);
  });
  p->Stop();
}

void EndlessWorldUiController::UnsubscribeTutorialVideoEvents() {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (!p) return;
  p->prepareCompleted.Remove(this);
  p->started.Remove(this);
  p->frameReady.Remove(this);
  p->errorReceived.Remove(this);
}

void EndlessWorldUiController::ConfigureTutorialVideoOutput() {
  // Our sprites draw an image by name, so the web build, which would write
  // into the surface's material, takes the same road: an off-screen image
  // that the surface shows.
  EnsureTutorialVideoRenderTexture();
  if (VideoPlayer* p = tutorialVideoPlayer.get()) p->targetTexture = tutorialVideoRenderTexture;
}

void EndlessWorldUiController::EnsureTutorialVideoRenderTexture() {
  if (tutorialVideoRenderTexture) return;
  int w = 1280, h = 720;
  if (tutorialVideoClip) {
    w = std::max(16, tutorialVideoClip->width);
    h = std::max(16, tutorialVideoClip->height);
  }
  tutorialVideoRenderTexture = RenderTexture::Create(kRenderTextureName, w, h);
  if (Sprite* s = tutorialVideoOutputRenderer.get()) {
    s->texture = kRenderTextureName;
    s->color = Color{1, 1, 1, 1};
  }
}

void EndlessWorldUiController::ClearTutorialVideoTexture() {
  if (tutorialVideoRenderTexture) tutorialVideoRenderTexture->Clear({0, 0, 0, 1});
}

bool EndlessWorldUiController::ShouldUseTutorialClipSource() {
  TryLoadTutorialVideoClip();
  return tutorialVideoClip != nullptr;
}

void EndlessWorldUiController::TryLoadTutorialVideoClip() {
  if (tutorialVideoClip) return;
  std::string path(Trim(tutorialClipResourcePath));
  if (path.empty()) path = "tutorial";
  tutorialVideoClip = LoadVideoClip(path, CurrentDataPaths().assets);
}

void EndlessWorldUiController::ConfigureTutorialVideoSource() {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (!p) return;
  if (ShouldUseTutorialClipSource()) {
    p->source = VideoSource::VideoClip;
    p->clip = tutorialVideoClip;
    p->url.clear();
  } else {
    p->source = VideoSource::Url;
    p->clip = nullptr;
    p->url = BuildTutorialVideoUrl();
  }
}

std::string EndlessWorldUiController::BuildTutorialVideoUrl() const {
  return BuildTutorialVideoUrl(tutorialVideoFileName, CurrentDataPaths().assets.string(), kWebBuild);
}

std::string EndlessWorldUiController::BuildTutorialVideoUrl(std::string_view fileName,
                                                            std::string_view folder, bool webBuild) {
  std::string name(Trim(fileName));
  if (name.empty()) name = "tutorial.mp4";
  if (folder.empty()) return name;
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.find("://") != std::string::npos || StartsWithNoCase(path, "jar:") || webBuild) return path;
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && path[2] == '/';
  if (drive) return "file:///" + EscapeUriPath(path);
  if (path.front() != '/') return "file://" + path;
  return "file://" + EscapeUriPath(path);
}

// --- opening, the still and playing ---

void EndlessWorldUiController::HandleTutorialOpenPressed() {
  GameObject* panel = tutorialRoot.get();
  if (!isMenuOpen || isGameOverVisible || isTutorialVisible || !panel) return;
  isTutorialVisible = true;
  SetToggleInteractable(false);
  panel->SetActive(true);
  ResetTutorialPlaybackState();
  UpdateTutorialPanelTargetPositions();
  ShowTutorialHider();
  KillStoredTween(tutorialPanelTween);
  panel->SetPosition(tutorialHiddenPosition);
  tutorialPanelTween =
      tween::Move(world().tweens(), *panel, tutorialShownPosition, std::max(0.01f, tutorialPanelMoveDuration))
          .SetEase(Ease::OutCubic);
}

void EndlessWorldUiController::ResetTutorialPlaybackState() {
  tutorialPlaybackAwaitingFirstFrame = false;
  tutorialSourceFallbackAttempted = false;
  KillStoredTween(tutorialPlaybackStartTimeoutTween);
  tutorialVideoError_.clear();
  if (VideoPlayer* p = tutorialVideoPlayer.get()) {
    tutorialPreviewRequested = HaveVideoDecoder();
    tutorialPreviewPrimingPlayback = false;
    p->sendFrameReadyEvents = false;
    p->Stop();
    ConfigureTutorialVideoSource();
    ClearTutorialVideoTexture();
    if (HaveVideoDecoder()) p->Prepare();
  }
  ShowTutorialPlayButton();
}

void EndlessWorldUiController::ShowTutorialPlayButton() {
  GameObject* play = tutorialPlayButton.get();
  if (!HaveVideoDecoder()) {
    // Nothing could play the video: its first picture stands in, and no
    // button offers what cannot happen.
    if (play) play->SetActive(false);
    if (Sprite* s = tutorialVideoOutputRenderer.get()) s->texture = kTutorialStill;
    tutorialVideoError_ = "no video decoder: this build or browser cannot decode the tutorial video";
    Log::Once(LogLevel::Warning, "tutorial:no-decoder",
              "[EndlessUi] The tutorial video cannot play here (no video decoder); the panel shows its first "
              "picture");
    return;
  }
  if (!play) return;
  if (auto* b = play->GetComponent<EndlessMenuActionButton>()) b->ResetPressVisualStateImmediate();
  play->SetActive(true);
}

void EndlessWorldUiController::OnTutorialVideoPrepared(VideoPlayer& source) {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (&source != p || !isTutorialVisible || !tutorialPreviewRequested) return;
  tutorialPreviewPrimingPlayback = true;
  p->sendFrameReadyEvents = true;
  p->SetFrame(0);
  p->Play();
}

void EndlessWorldUiController::OnTutorialVideoStarted(VideoPlayer&) {}

void EndlessWorldUiController::OnTutorialVideoFrameReady(VideoPlayer& source, int64_t) {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (&source != p) return;
  KillStoredTween(tutorialPlaybackStartTimeoutTween);
  if (tutorialPreviewPrimingPlayback) {
    p->Pause();
    p->SetFrame(0);
    p->sendFrameReadyEvents = false;
    tutorialPreviewPrimingPlayback = false;
    tutorialPreviewRequested = false;
    ShowTutorialPlayButton();
  } else if (tutorialPlaybackAwaitingFirstFrame) {
    tutorialPlaybackAwaitingFirstFrame = false;
    p->sendFrameReadyEvents = false;
    if (GameObject* play = tutorialPlayButton.get()) play->SetActive(false);
  }
}

void EndlessWorldUiController::HandleTutorialPlayPressed() {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (!isTutorialVisible || !p) return;
  tutorialPreviewRequested = false;
  tutorialPreviewPrimingPlayback = false;
  tutorialPlaybackAwaitingFirstFrame = true;
  tutorialSourceFallbackAttempted = false;
  tutorialVideoError_.clear();
  p->sendFrameReadyEvents = true;
  ConfigureTutorialVideoSource();
  p->Stop();
  p->Play();
  BeginTutorialPlaybackStartTimeout();
}

void EndlessWorldUiController::BeginTutorialPlaybackStartTimeout() {
  KillStoredTween(tutorialPlaybackStartTimeoutTween);
  const Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  tutorialPlaybackStartTimeoutTween =
      world().tweens().DelayedCall(std::max(0.1f, tutorialPlaybackStartTimeout), [self] {
        EndlessWorldUiController* c = self.get();
        if (!c) return;
        c->tutorialPlaybackStartTimeoutTween = Tween();
        VideoPlayer* p = c->tutorialVideoPlayer.get();
        if (!c->tutorialPlaybackAwaitingFirstFrame || !p) return;
        // No picture in time: back to the play button and the still, and say
        // why, or the panel just looks stuck on its first picture.
        c->tutorialPlaybackAwaitingFirstFrame = false;
        p->sendFrameReadyEvents = false;
        const bool url = p->source == VideoSource::Url;
        const std::string name = url ? p->url : (p->clip ? p->clip->name + ".mp4" : "(no clip)");
        char waited[32];
        std::snprintf(waited, sizeof waited, "%.1f s",
                      double(std::max(0.1f, c->tutorialPlaybackStartTimeout)));
        // A packed clip's size is known from its header before it opens.
        int w = p->info().width, h = p->info().height;
        if (!p->isPrepared() && !url && p->clip) w = p->clip->width, h = p->clip->height;
        std::string why = "it did not open in time";
        if (w > 0 && h > 0)
          why = "its " + std::to_string(w) + "x" + std::to_string(h) +
                " pictures decode too slowly on this machine";
        c->tutorialVideoError_ = name + ": no picture within " + waited + " of Play (" + why + ")";
        p->Stop();
        c->ShowTutorialPlayButton();
        Log::Once(LogLevel::Warning, "tutorial:no-picture:" + name,
                  "[EndlessUi] Tutorial video " + c->tutorialVideoError_ +
                      "; playback stopped, the play button is back");
      });
}

void EndlessWorldUiController::OnTutorialVideoError(VideoPlayer& source, const std::string& message) {
  VideoPlayer* p = tutorialVideoPlayer.get();
  if (&source != p) return;
  if (!tutorialSourceFallbackAttempted) {
    // The other source, once: the packed clip after the file, the file after the clip.
    bool haveOther = false;
    if (p->source == VideoSource::Url) {
      TryLoadTutorialVideoClip();
      haveOther = tutorialVideoClip != nullptr;
    } else {
      haveOther = !Trim(BuildTutorialVideoUrl()).empty();
    }
    if (haveOther) {
      tutorialPlaybackAwaitingFirstFrame = true;
      tutorialSourceFallbackAttempted = true;
      p->sendFrameReadyEvents = true;
      const bool toClip = p->source == VideoSource::Url;
      p->source = toClip ? VideoSource::VideoClip : VideoSource::Url;
      p->clip = toClip ? tutorialVideoClip : nullptr;
      p->url = toClip ? std::string() : BuildTutorialVideoUrl();
      p->Play();
      BeginTutorialPlaybackStartTimeout();
      return;
    }
  }
  KillStoredTween(tutorialPlaybackStartTimeoutTween);
  tutorialPreviewRequested = false;
  tutorialPreviewPrimingPlayback = false;
  tutorialPlaybackAwaitingFirstFrame = false;
  p->sendFrameReadyEvents = false;
  ShowTutorialPlayButton();
  tutorialVideoError_ = message;
  Log::Error("Tutorial video failed to start: " + message);
}

// --- positions and the hider ---

void EndlessWorldUiController::UpdateTutorialPanelTargetPositions() {
  GameObject* panel = tutorialRoot.get();
  if (!panel) return;
  const Vec3 current = panel->Position();
  if (Camera* cam = gameplayCamera.get()) {
    const Vec3 c = cam->gameObject().Position();
    tutorialShownPosition = {c.x, c.y, current.z};
  } else if (isMenuOpen) {
    tutorialShownPosition = {cameraMenuPosition.x, cameraMenuPosition.y, current.z};
  } else {
    tutorialShownPosition = current;
  }
  tutorialHiddenPosition = tutorialShownPosition + Vec3{0, std::max(0.1f, tutorialHiddenOffsetY), 0};
  if (GameObject* hider = tutorialHiderRoot.get())
    tutorialHiderShownPosition = {tutorialShownPosition.x, tutorialShownPosition.y, hider->Position().z};
  else
    tutorialHiderShownPosition = tutorialShownPosition;
}

void EndlessWorldUiController::ShowTutorialHider() {
  GameObject* hider = tutorialHiderRoot.get();
  if (!hider) return;
  KillStoredTween(tutorialHiderTween);
  hider->SetPosition(tutorialHiderShownPosition);
  hider->SetActive(true);
  if (RoundedRect* rect = tutorialHiderRect.get()) {
    rect->color = tutorialHiderBaseColor.WithAlpha(0);
    tutorialHiderTween =
        tween::ColorTo(world().tweens(), *rect, tutorialHiderBaseColor, tutorialHiderFadeDuration)
            .SetEase(Ease::OutQuad);
  }
}

void EndlessWorldUiController::HideTutorialHiderAnimated() {
  GameObject* hider = tutorialHiderRoot.get();
  if (!hider) return;
  KillStoredTween(tutorialHiderTween);
  RoundedRect* rect = tutorialHiderRect.get();
  if (!rect) {
    hider->SetActive(false);
    return;
  }
  const Ref<GameObject> h = hider->GetRef();
  tutorialHiderTween =
      tween::ColorTo(world().tweens(), *rect, rect->color.WithAlpha(0), tutorialHiderFadeDuration)
          .SetEase(Ease::InQuad)
          .OnComplete([h] {
            if (GameObject* o = h.get()) o->SetActive(false);
          });
}

void EndlessWorldUiController::HideTutorialHiderImmediate() {
  KillStoredTween(tutorialHiderTween);
  if (RoundedRect* rect = tutorialHiderRect.get()) rect->color = tutorialHiderBaseColor.WithAlpha(0);
  if (GameObject* hider = tutorialHiderRoot.get()) hider->SetActive(false);
}

// --- leaving ---

void EndlessWorldUiController::HandleTutorialExitPressed() {
  if (!isTutorialVisible) return;
  isTutorialVisible = false;
  if (!isGameOverVisible) SetToggleInteractable(true);
  KillStoredTween(tutorialPanelTween);
  if (VideoPlayer* p = tutorialVideoPlayer.get()) p->Stop();
  ShowTutorialPlayButton();
  UpdateTutorialPanelTargetPositions();
  HideTutorialHiderAnimated();
  GameObject* panel = tutorialRoot.get();
  if (!panel) return;
  const Ref<GameObject> pr = panel->GetRef();
  tutorialPanelTween = tween::Move(world().tweens(), *panel, tutorialHiddenPosition,
                                   std::max(0.01f, tutorialPanelMoveDuration))
                           .SetEase(Ease::InCubic)
                           .OnComplete([pr] {
                             if (GameObject* o = pr.get()) o->SetActive(false);
                           });
}

void EndlessWorldUiController::HideTutorialOverlayImmediate() {
  isTutorialVisible = false;
  tutorialPreviewRequested = tutorialPreviewPrimingPlayback = false;
  tutorialPlaybackAwaitingFirstFrame = tutorialSourceFallbackAttempted = false;
  KillStoredTween(tutorialPanelTween);
  KillStoredTween(tutorialHiderTween);
  KillStoredTween(tutorialPlaybackStartTimeoutTween);
  if (VideoPlayer* p = tutorialVideoPlayer.get()) {
    p->sendFrameReadyEvents = false;
    p->Stop();
  }
  ShowTutorialPlayButton();
  if (!isGameOverVisible) SetToggleInteractable(true);
  HideTutorialHiderImmediate();
  if (GameObject* panel = tutorialRoot.get()) {
    UpdateTutorialPanelTargetPositions();
    panel->SetPosition(tutorialHiddenPosition);
    panel->SetActive(false);
  }
}

}  // namespace qs::game
