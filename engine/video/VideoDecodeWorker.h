#pragma once
// The thread that decodes one playback. It opens the source, reports
// prepared (or the error), then decodes ahead into a short queue of finished
// pictures that the main thread takes without waiting: the main thread only
// ever locks for a queue operation, never for a decode. Buffers go round
// between the two (the player hands back each picture it replaced), so a
// steady playback allocates nothing.
//
// Destroying the worker stops and joins its thread; no thread outlives it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace qs {

class VideoDecodeWorker {
 public:
  struct Frame {
    std::vector<uint8_t> rgba;
    int64_t index = 0;  // picture number within the video
    double showAt = 0;  // seconds on the playback clock (grows across loops)
    uint64_t generation = 0;
  };
  struct Message {
    // Slow: the decoder takes longer for a picture than the picture is shown
    // (sent once per playback, only while the clock runs in real time).
    enum class Kind { Prepared, Error, End, Slow } kind = Kind::Prepared;
    VideoInfo info;     // Prepared
    std::string error;  // Error, Slow: the reason
    uint64_t generation = 0;

    // Built field by field: GCC 12 at -O3 takes the empty parts of a braced
    // temporary for uninitialised strings and stops a warnings-as-errors build.
    static Message Make(Kind kind, uint64_t generation, std::string error = {}) {
      Message m;
      m.kind = kind;
      m.error = std::move(error);
      m.generation = generation;
      return m;
    }
  };

  // outWidth/outHeight 0: the video's own size.
  VideoDecodeWorker(VideoSourceData source, int outWidth, int outHeight, bool loop);
  ~VideoDecodeWorker();
  VideoDecodeWorker(const VideoDecodeWorker&) = delete;
  VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

  std::optional<Message> PollMessage();
  // For fixed-step runs, which must not depend on how fast this thread is:
  // WaitForMessage blocks until a message is there (or the thread has
  // stopped); WaitFrontShowAt until a picture of this generation is queued
  // or none will come (the video ended without looping, or failed).
  void WaitForMessage();
  std::optional<double> WaitFrontShowAt(uint64_t generation);
  // When the first queued picture of this generation is due; older ones are dropped.
  std::optional<double> FrontShowAt(uint64_t generation);
  std::optional<Frame> PopFront();
  void Recycle(std::vector<uint8_t>&& buffer);
  // Drops the queue and decodes from picture `index` on; returns the
  // generation its pictures will carry.
  uint64_t SeekTo(int64_t index);
  void SetLooping(bool loop) { loop_ = loop; }
  // The playback clock, so pictures already late when decoded are dropped
  // rather than queued (keeping time by skipping); negative: drop nothing.
  void SetClock(double seconds) { clock_ = seconds; }

  // Decode threads running in this process (tests check none is left).
  static int LiveThreads();

 private:
  static constexpr size_t kQueued = 3;
  void Run();
  void Post(Message m);
  bool WaitForRoom(std::unique_lock<std::mutex>& lock);

  VideoSourceData source_;
  int outW_, outH_;
  std::atomic<bool> loop_;
  std::atomic<double> clock_{-1};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool seekRequested_ = false;
  int64_t seekIndex_ = 0;
  uint64_t generation_ = 0;
  std::condition_variable ready_;  // a picture or a message came, or the thread went quiet
  // Only the decode thread's waits read these; the page's single-threaded
  // worker has nothing to wait for.
  [[maybe_unused]] bool ended_ = false;     // the video ended (no loop): nothing comes until a seek
  [[maybe_unused]] bool finished_ = false;  // the thread has failed or returned: nothing comes at all
  std::deque<Frame> frames_;
  std::deque<Message> messages_;
  std::vector<std::vector<uint8_t>> spare_;
  std::thread thread_;
#ifdef __EMSCRIPTEN__
  // A page has no threads: there the browser's own decoder plays the video
  // (engine/backend/web/video/PageVideoDecodeWorker.cpp).
  static constexpr double kPageFramesPerSecond = 30;
  int64_t page_ = 0;
  bool prepared_ = false, endPosted_ = false;
  double duration_ = 0, lapStart_ = 0, lastTime_ = 0;
#endif
};

}  // namespace qs
