#pragma once
// A component that plays a video into an off-screen image. The source is a
// clip packed with the game or a file address ("file://..." or a plain
// path). Decoding runs on a thread of its own (VideoDecodeWorker); each
// frame the player takes the finished picture that is due on its clock and
// never waits for one, so a slow decoder shows as skipped pictures, not as a
// stalled game.
//
// In a fixed-step run (the world's clock has a fixed step: headless runs,
// --fixed-dt) the player instead waits for what a real-time run would have
// had by then: a prepare is answered at the player's next Update, and every
// picture due on its clock is decoded before the frame goes on. Such a run
// steps far faster than real time, and must give the same pictures and
// events however fast the decoder is.
//
// Events arrive on the main thread during the player's Update:
//   prepareCompleted  the source is open and its first pictures are coming
//   started           the first picture after Play is shown
//   frameReady        a picture was shown (only while sendFrameReadyEvents)
//   errorReceived     the source could not be opened or decoded (with the reason)
//   loopPointReached  a video that does not loop reached its end
// The sound of a video is never decoded: our videos are silent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecodeWorker.h"
#include "engine/video/VideoEvent.h"

namespace qs {

enum class VideoSource { VideoClip, Url };

class VideoPlayer : public Component {
 public:
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& o);
  ~VideoPlayer() override;
  const char* TypeName() const override { return "VideoPlayer"; }

  // --- settings ---
  VideoSource source = VideoSource::VideoClip;
  VideoClipPtr clip;
  std::string url;
  bool playOnAwake = true;
  // The clock starts with the first picture, not at Play.
  bool waitForFirstFrame = true;
  // Keep time by skipping pictures that are already late.
  bool skipOnDrop = true;
  bool isLooping = false;
  bool sendFrameReadyEvents = false;
  // Pictures are fitted inside this image keeping their aspect ratio; without
  // one they are decoded at the video's own size and dropped after their events.
  std::shared_ptr<RenderTexture> targetTexture;

  VideoEvent<> prepareCompleted;
  VideoEvent<> started;
  VideoEvent<int64_t> frameReady;
  VideoEvent<const std::string&> errorReceived;
  VideoEvent<> loopPointReached;

  // --- control ---
  void Prepare();
  // Prepares first when needed; playback starts once prepared.
  void Play();
  void Pause();
  // Ends the playback and its decode thread; the next Play starts from the first picture.
  void Stop();
  // Shows picture `index` next (also while paused).
  void SetFrame(int64_t index);

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // The picture shown last (-1 before the first one).
  int64_t frame() const { return frame_; }
  const VideoInfo& info() const { return info_; }
  const std::string& lastError() const { return lastError_; }
  // The path a URL source opens: a "file://" prefix removed and %XX escapes decoded.
  static std::string FilePathOfUrl(const std::string& url);

  // playOnAwake starts on the first frame, after whoever made the player has set it up.
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VideoSourceData SourceData() const;
  // firstOnly: takes one message at most.
  void HandleMessages(bool firstOnly = false);
  void ShowDueFrames(float dt);
  bool Lockstep() const;
  std::optional<double> FrontShowAt();
  void Show(VideoDecodeWorker::Frame& f);
  void ReportError(const std::string& message);

  std::unique_ptr<VideoDecodeWorker> worker_;
  VideoInfo info_;
  std::string lastError_;
  bool prepared_ = false;
  bool playing_ = false;  // Play was asked for (and not stopped)
  bool paused_ = false;
  bool awaitingFirst_ = false;    // no picture shown since Play: fire started with the next
  bool clockRunning_ = false;     // false until a picture of the current generation is shown
  bool showWhilePaused_ = false;  // a SetFrame while paused: show that one picture
  bool ended_ = false;
  double clock_ = 0;
  uint64_t generation_ = 0;
  int64_t frame_ = -1;
};

}  // namespace qs
