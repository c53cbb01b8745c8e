// The browser build's video playback: the page's own decoder, through an
// <video> element that is never part of the document. This file takes the
// place of the decode thread (engine/video/VideoDecodeWorker.cpp), which a
// plain page cannot start: the same interface, driven from the main thread.
//
// The element plays in real time on its own. Each time the player looks at
// the worker (every frame), the worker hears what the element did: its
// metadata (prepared), an error (with the browser's reason), a new picture,
// its end. A picture of the render texture's own size is uploaded by the
// renderer straight from the element into the texture (WebGL texImage2D;
// engine/backend/web/video/PageVideoFrames.h); one of another size is drawn
// fitted on a 2D canvas and copied into the picture buffer, as a decoder's. The player's clock says whether
// the element should be running: a clock (playing) runs it, none (paused, or waiting for the first picture)
// holds it; a seek moves it to the picture's time.
#include <emscripten.h>

#include <cmath>
#include <fstream>

#include "engine/backend/web/video/PageVideoFrames.h"
#include "engine/video/Mp4Header.h"
#include "engine/video/VideoDecodeWorker.h"
#include "engine/video/VideoDecoder.h"

// clang-format off
EM_JS(int, qs_page_video_can_decode, (), {
  var v = document.createElement("video");
  return v.canPlayType("video/mp4; codecs=\"avc1.64001E\"") !== "" || v.canPlayType("video/mp4") !== "" ? 1 : 0;
});
// A new element playing the bytes; its id (at least 1).
EM_JS(int, qs_page_video_open, (const uint8_t* bytes, int size, int loop), {
  var all = Module["qsVideos"] = Module["qsVideos"] || { next: 1 };
  var id = all.next++;
  var v = document.createElement("video");
  var s = { el: v, ready: false, error: "", serial: 0, grabbed: -1, ended: false, url: "" };
  all[id] = s;
  v.muted = true;
  v.defaultMuted = true;
  v.playsInline = true;
  v.setAttribute("playsinline", "");
  v.preload = "auto";
  v.loop = !!loop;
  var names = ["", "the load was stopped", "a network error", "the picture data cannot be decoded",
               "the browser cannot play this kind of video"];
  v.addEventListener("loadeddata", function () { s.ready = true; });
  v.addEventListener("ended", function () { s.ended = true; });
  v.addEventListener("error", function () {
    var e = v.error;
    s.error = "the browser could not play the video: " + (e ? (e.message || names[e.code] || "error " + e.code) : "unknown error");
  });
  var frame = function () {
    s.serial++;
    if (all[id]) v.requestVideoFrameCallback(frame);
  };
  if (v.requestVideoFrameCallback) v.requestVideoFrameCallback(frame);
  s.url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: "video/mp4" }));
  v.src = s.url;
  v.load();
  return id;
});
EM_JS(void, qs_page_video_close, (int id), {
  var all = Module["qsVideos"];
  var s = all && all[id];
  if (!s) return;
  delete all[id];
  s.el.pause();
  s.el.removeAttribute("src");
  s.el.load();
  URL.revokeObjectURL(s.url);
});
// 1 ready, 0 not yet, -1 failed (the reason through qs_page_video_error).
EM_JS(int, qs_page_video_state, (int id, int* width, int* height, double* duration), {
  var s = Module["qsVideos"][id];
  if (s.error) return -1;
  if (!s.ready) return 0;
  HEAP32[width >> 2] = s.el.videoWidth;
  HEAP32[height >> 2] = s.el.videoHeight;
  HEAPF64[duration >> 3] = s.el.duration || 0;
  return 1;
});
EM_JS(void, qs_page_video_error, (int id, char* out, int size), {
  stringToUTF8(Module["qsVideos"][id].error, out, size);
});
EM_JS(void, qs_page_video_run, (int id, int run), {
  var s = Module["qsVideos"][id];
  var v = s.el;
  if (run && v.paused && !s.ended) {
    var p = v.play();
    if (p && p.catch) p.catch(function (e) { if (!s.error) s.error = "the browser would not play the video: " + e.message; });
  } else if (!run && !v.paused) {
    v.pause();
  }
});
EM_JS(void, qs_page_video_seek, (int id, double seconds), {
  var s = Module["qsVideos"][id];
  s.ended = false;
  s.grabbed = -1;
  s.el.currentTime = seconds;
});
EM_JS(int, qs_page_video_ended, (int id), { return Module["qsVideos"][id].ended ? 1 : 0; });
// The picture's time, or -1 when there is no new one; with `out`, the
// picture is also drawn fitted into w x h (black borders) and copied there.
EM_JS(double, qs_page_video_grab, (int id, int force, uint8_t* out, int w, int h, int fx, int fy, int fw, int fh), {
  var s = Module["qsVideos"][id];
  var v = s.el;
  if (v.readyState < 2 || v.seeking) return -1;
  var fresh = v.requestVideoFrameCallback ? s.serial !== s.grabbed : true;
  if (!force && !fresh) return -1;
  s.grabbed = s.serial;
  if (!out) return v.currentTime;
  if (!s.canvas || s.canvas.width !== w || s.canvas.height !== h) {
    s.canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h) : document.createElement("canvas");
    s.canvas.width = w;
    s.canvas.height = h;
    s.ctx = s.canvas.getContext("2d", { willReadFrequently: true });
  }
  var c = s.ctx;
  c.fillStyle = "#000";
  c.fillRect(0, 0, w, h);
  c.drawImage(v, fx, fy, fw, fh);
  HEAPU8.set(c.getImageData(0, 0, w, h).data, out);
  return v.currentTime;
});
// clang-format on

namespace qs {

namespace {
int PageVideo(int64_t handle) { return int(handle); }
}  // namespace

bool HaveVideoDecoder() {
  static const bool have = qs_page_video_can_decode() != 0;
  return have;
}

// Nothing decodes pictures in this build's own code: the page does.
std::unique_ptr<VideoDecoder> MakeVideoDecoder() { return nullptr; }

int VideoDecodeWorker::LiveThreads() { return 0; }

VideoDecodeWorker::VideoDecodeWorker(VideoSourceData source, int outWidth, int outHeight, bool loop)
    : source_(std::move(source)), outW_(outWidth), outH_(outHeight), loop_(loop) {
  if (!HaveVideoDecoder()) {
    messages_.push_back(Message::Make(Message::Kind::Error, 0,
                                      source_.name + ": this browser has no decoder for H.264 video"));
    return;
  }
  std::shared_ptr<const std::vector<uint8_t>> bytes = source_.bytes;
  if (!bytes) {
    std::ifstream in(source_.filePath, std::ios::binary);
    if (!in) {
      messages_.push_back(Message::Make(Message::Kind::Error, 0, "cannot open " + source_.filePath));
      return;
    }
    bytes = std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
  }
  const auto size = ReadMp4PictureSize(bytes->data(), bytes->size());
  if (!size) {
    messages_.push_back(Message::Make(Message::Kind::Error, 0, source_.name + ": not an MP4 video"));
    return;
  }
  page_ = qs_page_video_open(bytes->data(), int(bytes->size()), loop ? 1 : 0);
}

VideoDecodeWorker::~VideoDecodeWorker() {
  if (page_ <= 0) return;
  ForgetPageVideoBuffers(PageVideo(page_));
  qs_page_video_close(PageVideo(page_));
}

void VideoDecodeWorker::Post(Message m) { messages_.push_back(std::move(m)); }

// Hears what the element did since the last look.
void VideoDecodeWorker::Run() {
  if (page_ <= 0 || stop_) return;
  const int id = PageVideo(page_);
  int w = 0, h = 0;
  double duration = 0;
  const int state = qs_page_video_state(id, &w, &h, &duration);
  if (state < 0) {
    char text[512] = {};
    qs_page_video_error(id, text, int(sizeof text));
    Post(Message::Make(Message::Kind::Error, generation_, source_.name + ": " + text));
    stop_ = true;
    qs_page_video_run(id, 0);
    return;
  }
  if (state == 0) return;
  if (!prepared_) {
    prepared_ = true;
    duration_ = duration;
    Message m = Message::Make(Message::Kind::Prepared, 0);
    m.info.width = w;
    m.info.height = h;
    // The element does not tell its rate; the pictures carry their own times.
    m.info.framesPerSecond = kPageFramesPerSecond;
    m.info.codec = "browser";
    Post(std::move(m));
    if (outW_ <= 0 || outH_ <= 0) {
      outW_ = w;
      outH_ = h;
    }
  }
  const bool running = clock_.load() >= 0 && !seekRequested_;
  qs_page_video_run(id, running ? 1 : 0);
  if (frames_.size() >= kQueued) return;
  std::vector<uint8_t> buffer;
  if (!spare_.empty()) {
    buffer = std::move(spare_.back());
    spare_.pop_back();
  }
  buffer.resize(size_t(outW_) * size_t(outH_) * 4);
  // A picture of the image's own size goes from the element to the texture
  // (PageVideoFrames.h); any other is fitted on a canvas and copied here.
  const bool onGpu = w == outW_ && h == outH_;
  const FitRect fit = FitInside(w, h, outW_, outH_);
  const double t = qs_page_video_grab(id, seekRequested_ ? 1 : 0, onGpu ? nullptr : buffer.data(), outW_,
                                      outH_, fit.x, fit.y, fit.width, fit.height);
  if (onGpu) MarkPageVideoBuffer(buffer.data(), id);
  if (t < 0) {
    spare_.push_back(std::move(buffer));
  } else {
    if (seekRequested_) {
      seekRequested_ = false;
      lapStart_ = 0;
    } else if (t + 1e-3 < lastTime_) {
      lapStart_ += duration_;  // the element went round
    }
    lastTime_ = t;
    frames_.push_back(
        {std::move(buffer), int64_t(std::llround(t * kPageFramesPerSecond)), lapStart_ + t, generation_});
  }
  if (!endPosted_ && qs_page_video_ended(id)) {
    endPosted_ = true;
    Post(Message::Make(Message::Kind::End, generation_));
  }
}

std::optional<VideoDecodeWorker::Message> VideoDecodeWorker::PollMessage() {
  Run();
  if (messages_.empty()) return std::nullopt;
  Message m = std::move(messages_.front());
  messages_.pop_front();
  return m;
}

std::optional<double> VideoDecodeWorker::FrontShowAt(uint64_t generation) {
  while (!frames_.empty() && frames_.front().generation != generation) {
    spare_.push_back(std::move(frames_.front().rgba));
    frames_.pop_front();
  }
  if (frames_.empty()) return std::nullopt;
  return frames_.front().showAt;
}

// The page has one thread: nothing can arrive while the frame waits, so the
// fixed-step waits are the plain looks (the page's element answers between frames).
void VideoDecodeWorker::WaitForMessage() { Run(); }

std::optional<double> VideoDecodeWorker::WaitFrontShowAt(uint64_t generation) {
  Run();
  return FrontShowAt(generation);
}

std::optional<VideoDecodeWorker::Frame> VideoDecodeWorker::PopFront() {
  if (frames_.empty()) return std::nullopt;
  std::optional<Frame> f = std::move(frames_.front());
  frames_.pop_front();
  return f;
}

void VideoDecodeWorker::Recycle(std::vector<uint8_t>&& buffer) {
  if (spare_.size() < kQueued + 1) spare_.push_back(std::move(buffer));
}

uint64_t VideoDecodeWorker::SeekTo(int64_t index) {
  seekRequested_ = true;
  seekIndex_ = index < 0 ? 0 : index;
  endPosted_ = false;
  lastTime_ = 0;
  for (auto& f : frames_) spare_.push_back(std::move(f.rgba));
  frames_.clear();
  if (page_ > 0) qs_page_video_seek(PageVideo(page_), double(seekIndex_) / kPageFramesPerSecond);
  return ++generation_;
}

bool VideoDecodeWorker::WaitForRoom(std::unique_lock<std::mutex>&) { return !stop_; }

}  // namespace qs
