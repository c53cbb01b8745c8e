#include "engine/video/VideoDecodeWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace qs {

namespace {
std::atomic<int> gLiveThreads{0};
}

int VideoDecodeWorker::LiveThreads() { return gLiveThreads.load(); }

VideoDecodeWorker::VideoDecodeWorker(VideoSourceData source, int outWidth, int outHeight, bool loop)
    : source_(std::move(source)), outW_(outWidth), outH_(outHeight), loop_(loop) {
  gLiveThreads.fetch_add(1);
  try {
    thread_ = std::thread([this] {
      Run();
      {
        std::lock_guard lock(mutex_);
        finished_ = true;
      }
      ready_.notify_all();
      gLiveThreads.fetch_sub(1);
    });
  } catch (const std::system_error& e) {
    // A platform without threads (or out of them): the playback fails like a bad file.
    gLiveThreads.fetch_sub(1);
    finished_ = true;
    messages_.push_back(
        Message::Make(Message::Kind::Error, 0, std::string("cannot start decoding: ") + e.what()));
  }
}

VideoDecodeWorker::~VideoDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void VideoDecodeWorker::Post(Message m) {
  {
    std::lock_guard lock(mutex_);
    if (m.kind == Message::Kind::Error) finished_ = true;
    // An end of pictures a seek has already replaced is no end.
    if (m.kind == Message::Kind::End && m.generation == generation_ && !seekRequested_) ended_ = true;
    messages_.push_back(std::move(m));
  }
  ready_.notify_all();
}

void VideoDecodeWorker::WaitForMessage() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [&] { return !messages_.empty() || finished_; });
}

std::optional<double> VideoDecodeWorker::WaitFrontShowAt(uint64_t generation) {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!frames_.empty() && frames_.front().generation != generation) {
      spare_.push_back(std::move(frames_.front().rgba));
      frames_.pop_front();
      wake_.notify_all();
    }
    if (!frames_.empty()) return frames_.front().showAt;
    if (finished_ || (ended_ && generation == generation_ && !seekRequested_)) return std::nullopt;
    ready_.wait(lock);
  }
}

std::optional<VideoDecodeWorker::Message> VideoDecodeWorker::PollMessage() {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  Message m = std::move(messages_.front());
  messages_.pop_front();
  return m;
}

std::optional<double> VideoDecodeWorker::FrontShowAt(uint64_t generation) {
  std::lock_guard lock(mutex_);
  while (!frames_.empty() && frames_.front().generation != generation) {
    spare_.push_back(std::move(frames_.front().rgba));
    frames_.pop_front();
  }
  if (frames_.empty()) return std::nullopt;
  return frames_.front().showAt;
}

std::optional<VideoDecodeWorker::Frame> VideoDecodeWorker::PopFront() {
  std::optional<Frame> f;
  {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) return std::nullopt;
    f = std::move(frames_.front());
    frames_.pop_front();
  }
  wake_.notify_all();
  return f;
}

void VideoDecodeWorker::Recycle(std::vector<uint8_t>&& buffer) {
  std::lock_guard lock(mutex_);
  if (spare_.size() < kQueued + 1) spare_.push_back(std::move(buffer));
}

uint64_t VideoDecodeWorker::SeekTo(int64_t index) {
  uint64_t g;
  {
    std::lock_guard lock(mutex_);
    seekRequested_ = true;
    ended_ = false;
    seekIndex_ = index < 0 ? 0 : index;
    g = ++generation_;
    for (auto& f : frames_) spare_.push_back(std::move(f.rgba));
    frames_.clear();
  }
  wake_.notify_all();
  return g;
}

bool VideoDecodeWorker::WaitForRoom(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [&] { return stop_ || seekRequested_ || frames_.size() < kQueued; });
  return !stop_;
}

void VideoDecodeWorker::Run() {
  std::unique_ptr<VideoDecoder> decoder = MakeVideoDecoder();
  if (outW_ > 0 && outH_ > 0) decoder->SetOutputSize(outW_, outH_);
  std::string error;
  if (!decoder->Open(source_, error)) {
    Post(Message::Make(Message::Kind::Error, 0, error));
    return;
  }
  const double fps = decoder->Info().framesPerSecond;
  {
    Message prepared = Message::Make(Message::Kind::Prepared, 0);
    prepared.info = decoder->Info();
    Post(std::move(prepared));
  }

  int64_t index = 0;
  double lapStart = 0;
  uint64_t generation = 0;
  bool ended = false;
  // The newest picture dropped for being late: kept back, so a video that
  // ends still ends on its last picture.
  std::optional<Frame> late;
  int dropped = 0;
  const int maxDropped = std::clamp(int(fps / 4), 1, 15);
  auto dropLate = [&] {
    if (late) Recycle(std::move(late->rgba));
    late.reset();
  };
  // How long pictures take to decode while the clock runs in real time. A
  // decoder that needs longer for a picture than it is shown (a 4K video on
  // one decoder thread) plays on with pictures skipped, and says so once:
  // otherwise the panel seems stuck on its first picture.
  constexpr int kTimedPictures = 6;
  double decodeSeconds = 0;
  int timed = 0;
  bool slowPosted = false;
  auto timeDecode = [&](std::chrono::steady_clock::duration took) {
    if (slowPosted || timed >= kTimedPictures) return;
    decodeSeconds += std::chrono::duration<double>(took).count();
    if (++timed < kTimedPictures) return;
    const double perPicture = decodeSeconds / timed;
    if (perPicture <= 1.5 / fps) return;
    slowPosted = true;
    char text[256];
    std::snprintf(
        text, sizeof text,
        ": the decoder cannot keep up: a %dx%d picture takes %.0f ms to decode here and is shown for "
        "%.0f ms; pictures are skipped (about %.1f of %.0f a second shown)",
        decoder->Info().width, decoder->Info().height, perPicture * 1000, 1000 / fps, 1 / perPicture, fps);
    Post(Message::Make(Message::Kind::Slow, generation, source_.name + text));
  };
  auto fail = [&](std::string text) {
    Post(Message::Make(Message::Kind::Error, generation, std::move(text)));
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stop_; });
  };

  for (;;) {
    std::vector<uint8_t> buffer;
    int64_t skipTo = -1;
    {
      std::unique_lock lock(mutex_);
      // After the end of a non-looping video there is nothing to do but wait for a seek.
      if (ended) wake_.wait(lock, [&] { return stop_ || seekRequested_; });
      if (!WaitForRoom(lock)) return;
      if (seekRequested_) {
        seekRequested_ = false;
        ended_ = false;
        skipTo = seekIndex_;
        generation = generation_;
      }
      if (!spare_.empty()) {
        buffer = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (skipTo >= 0) {
      ended = false;
      dropLate();
      if (!decoder->Rewind(error)) return fail(error);
      index = 0;
      lapStart = 0;
      // Going to a picture means decoding every one before it.
      while (index < skipTo) {
        const auto r = decoder->Next(buffer, error);
        if (r == VideoDecoder::Result::Error) return fail(error);
        if (r == VideoDecoder::Result::End) {
          if (!decoder->Rewind(error)) return fail(error);
          index = 0;
          break;  // past the end: start over from the first picture
        }
        ++index;
      }
    }
    // The first picture after a start or a seek carries the decoder's start-up
    // and a key picture's extra cost: only the ones after it are timed.
    const bool timeIt = skipTo < 0 && clock_.load() >= 0;
    const auto decodeStart = std::chrono::steady_clock::now();
    const auto r = decoder->Next(buffer, error);
    if (timeIt && r == VideoDecoder::Result::Frame)
      timeDecode(std::chrono::steady_clock::now() - decodeStart);
    if (r == VideoDecoder::Result::Error) return fail(error);
    if (r == VideoDecoder::Result::End) {
      if (index == 0) return fail(source_.name + ": the video has no pictures");
      if (loop_) {
        dropLate();
        lapStart += double(index) / fps;
        index = 0;
        if (!decoder->Rewind(error)) return fail(error);
      } else {
        ended = true;
        if (late) {
          std::lock_guard lock(mutex_);
          if (late->generation == generation_) frames_.push_back(std::move(*late));
          late.reset();
        }
        Post(Message::Make(Message::Kind::End, generation));
      }
      Recycle(std::move(buffer));
      continue;
    }
    const double showAt = lapStart + double(index) / fps;
    const double clock = clock_.load();
    // A late picture is dropped rather than queued, but never more than
    // maxDropped in a row: a decoder that stays behind its clock (a slow
    // machine, or a headless run stepping faster than real time) still
    // shows a few pictures a second instead of none.
    //
    // Once the decoder is known to be slower than the pictures' own rate,
    // nothing is dropped: the next picture costs as much as this one, so a
    // dropped one is only a picture less (a 4K video at 30 a second would
    // show one in eight decoded instead of every one it manages).
    if (clock >= 0 && !slowPosted && showAt + 1.0 / fps < clock && dropped < maxDropped) {
      ++dropped;
      dropLate();
      late = Frame{std::move(buffer), index, showAt, generation};
      ++index;
      continue;
    }
    dropped = 0;
    dropLate();
    std::lock_guard lock(mutex_);
    // A seek that came while decoding makes this picture stale.
    if (seekRequested_ || generation != generation_) {
      spare_.push_back(std::move(buffer));
      continue;
    }
    frames_.push_back({std::move(buffer), index, showAt, generation});
    ++index;
    ready_.notify_all();
  }
}

}  // namespace qs
