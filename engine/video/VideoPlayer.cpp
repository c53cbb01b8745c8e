#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {

VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : Component(o),
      source(o.source),
      clip(o.clip),
      url(o.url),
      playOnAwake(o.playOnAwake),
      waitForFirstFrame(o.waitForFirstFrame),
      skipOnDrop(o.skipOnDrop),
      isLooping(o.isLooping),
      sendFrameReadyEvents(o.sendFrameReadyEvents),
      targetTexture(o.targetTexture) {}

VideoPlayer::~VideoPlayer() = default;

std::string VideoPlayer::FilePathOfUrl(const std::string& address) {
  std::string path = address;
  constexpr std::string_view kFile = "file://";
  if (path.rfind(kFile, 0) != 0) return path;
  path.erase(0, kFile.size());
  std::string out;
  out.reserve(path.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      out.push_back(char(hex(path[i + 1]) * 16 + hex(path[i + 2])));
      i += 2;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

VideoSourceData VideoPlayer::SourceData() const {
  VideoSourceData d;
  if (source == VideoSource::VideoClip) {
    if (clip) {
      d.name = clip->name;
      d.bytes = clip->bytes;
    } else {
      d.name = "(no clip)";
    }
  } else {
    d.name = url.empty() ? "(no address)" : url;
    // Only local files are played: any other scheme is refused by the decoder.
    if (url.find("://") == std::string::npos || url.rfind("file://", 0) == 0) d.filePath = FilePathOfUrl(url);
  }
  return d;
}

void VideoPlayer::Prepare() {
  if (worker_) return;
  lastError_.clear();
  prepared_ = false;
  ended_ = false;
  generation_ = 0;
  clockRunning_ = false;
  const int w = targetTexture ? targetTexture->Width() : 0;
  const int h = targetTexture ? targetTexture->Height() : 0;
  worker_ = std::make_unique<VideoDecodeWorker>(SourceData(), w, h, isLooping);
}

void VideoPlayer::Play() {
  if (!worker_) Prepare();
  worker_->SetLooping(isLooping);
  if (!playing_ || paused_) awaitingFirst_ = true;
  if (!waitForFirstFrame && !clockRunning_ && frame_ < 0) {
    clockRunning_ = true;
    clock_ = 0;
  }
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!worker_) Prepare();
  playing_ = true;
  paused_ = true;
}

void VideoPlayer::Stop() {
  worker_.reset();  // joins the decode thread
  prepared_ = playing_ = paused_ = false;
  awaitingFirst_ = clockRunning_ = showWhilePaused_ = ended_ = false;
  clock_ = 0;
  generation_ = 0;
  frame_ = -1;
}

void VideoPlayer::SetFrame(int64_t index) {
  if (!worker_) Prepare();
  generation_ = worker_->SeekTo(index);
  clockRunning_ = false;
  ended_ = false;
  showWhilePaused_ = !playing_ || paused_;
}

void VideoPlayer::Start() {
  if (playOnAwake && !worker_) Play();
}

bool VideoPlayer::Lockstep() const { return world().time().FixedStep() > 0; }

std::optional<double> VideoPlayer::FrontShowAt() {
  return Lockstep() ? worker_->WaitFrontShowAt(generation_) : worker_->FrontShowAt(generation_);
}

void VideoPlayer::Update() {
  if (!worker_) return;
  if (!Lockstep()) {
    HandleMessages();
  } else if (!prepared_) {
    // Only the messages a frame waits for are taken: the answer to the
    // prepare here, an end or an error once the pictures run out
    // (ShowDueFrames). One taken as it happens to arrive would land on a
    // frame that depends on the decoder's speed.
    worker_->WaitForMessage();
    HandleMessages(true);
  }
  if (worker_) ShowDueFrames(world().time().UnscaledDeltaTime());
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::ReportError(const std::string& message) {
  Stop();
  lastError_ = message;
  errorReceived.Fire(*this, message);
}

void VideoPlayer::HandleMessages(bool firstOnly) {
  for (bool more = true; more && worker_; more = !firstOnly) {
    auto m = worker_->PollMessage();
    if (!m) return;
    switch (m->kind) {
      case VideoDecodeWorker::Message::Kind::Prepared:
        prepared_ = true;
        info_ = m->info;
        prepareCompleted.Fire(*this);
        break;
      case VideoDecodeWorker::Message::Kind::Error:
        ReportError(m->error);
        return;  // a handler may have started a new playback: its messages come next frame
      case VideoDecodeWorker::Message::Kind::End:
        if (m->generation == generation_) ended_ = true;
        break;
      case VideoDecodeWorker::Message::Kind::Slow:
        // Playback goes on with fewer pictures; one line per video says why.
        Log::Once(LogLevel::Warning, "video:slow:" + SourceData().name, "[Video] " + m->error);
        break;
    }
  }
}

void VideoPlayer::ShowDueFrames(float dt) {
  if (!prepared_) return;
  const bool active = playing_ && !paused_;
  if (!active && !showWhilePaused_) {
    worker_->SetClock(-1);
    return;
  }
  if (!clockRunning_) {
    worker_->SetClock(-1);
    // The first picture after Play or a seek sets the clock.
    const auto at = FrontShowAt();
    if (!at) {
      if (Lockstep()) HandleMessages();  // the reason none comes (an error) is there now
      return;
    }
    auto f = worker_->PopFront();
    clock_ = *at;
    clockRunning_ = true;
    showWhilePaused_ = false;
    Show(*f);
    return;
  }
  if (!active) {
    if (!showWhilePaused_) return;
  } else {
    clock_ += dt;
    // A fixed-step run keeps every picture: the late ones are skipped here,
    // the same ones on every run, not by the decoder as it falls behind.
    if (skipOnDrop && !Lockstep()) worker_->SetClock(clock_);
  }
  std::optional<VideoDecodeWorker::Frame> due;
  bool waiting = false;  // a picture is queued but not due yet
  bool drained = false;  // no picture of this playback is queued, nor will be
  for (;;) {
    const auto at = FrontShowAt();
    if (!at) {
      drained = true;
      break;
    }
    if (*at > clock_ + 1e-6) {
      waiting = true;
      break;
    }
    auto f = worker_->PopFront();
    if (due) worker_->Recycle(std::move(due->rgba));
    due = std::move(f);
    if (!skipOnDrop) break;
  }
  if (drained && Lockstep()) {
    // No picture will come: the end (or the error) that says why is posted.
    HandleMessages();
    if (!worker_) return;  // it failed: the error event has gone out
  }
  if (due) {
    if (!skipOnDrop && info_.framesPerSecond > 0)
      clock_ = std::min(clock_, due->showAt + 1.0 / info_.framesPerSecond);
    Show(*due);
  } else if (ended_ && active && !waiting) {
    playing_ = false;
    ended_ = false;
    loopPointReached.Fire(*this);
  }
}

void VideoPlayer::Show(VideoDecodeWorker::Frame& f) {
  frame_ = f.index;
  if (targetTexture) targetTexture->SwapPixels(f.rgba);
  worker_->Recycle(std::move(f.rgba));
  // Handlers may stop the player: nothing here touches it after them.
  const bool fireStarted = awaitingFirst_ && playing_ && !paused_;
  if (fireStarted) awaitingFirst_ = false;
  if (fireStarted) started.Fire(*this);
  if (sendFrameReadyEvents && worker_) frameReady.Fire(*this, frame_);
}

}  // namespace qs
