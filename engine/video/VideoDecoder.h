#pragma once
// The seam between the video player and whatever decodes pictures. The
// player owns one decoder per playback and uses it only from its decode
// thread. The FFmpeg decoder stands behind this interface, so another one
// (a platform's own, on a phone) can take its place; builds without FFmpeg
// get the null decoder, which refuses every source with a clear reason.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs {

// Where a video comes from: a file on disk, or the bytes of a clip packed
// with the game (already in memory). `name` is for messages.
struct VideoSourceData {
  std::string name;
  std::string filePath;                               // used when bytes is null
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // a packed clip
};

struct VideoInfo {
  int width = 0, height = 0;
  double framesPerSecond = 0;
  std::string codec;
};

// Limits checked from the container's header, before a decoder or a frame
// buffer is allocated: a picture larger than this is refused.
inline constexpr int kMaxVideoSide = 4096;
inline constexpr int64_t kMaxVideoPixels = 3840LL * 2160LL;

class VideoDecoder {
 public:
  enum class Result { Frame, End, Error };

  virtual ~VideoDecoder() = default;
  // Opens the source and checks it can be decoded: a video stream of a codec
  // we decode, with a frame size within the limits. False with a reason.
  virtual bool Open(const VideoSourceData& source, std::string& error) = 0;
  virtual const VideoInfo& Info() const = 0;
  // Pictures come out as RGBA of this size (set before the first Next). The
  // picture is fitted inside keeping its aspect ratio; the borders are opaque black.
  virtual void SetOutputSize(int width, int height) = 0;
  // The next picture into `rgba` (resized to width x height x 4 of the output).
  virtual Result Next(std::vector<uint8_t>& rgba, std::string& error) = 0;
  // Back to the first picture.
  virtual bool Rewind(std::string& error) = 0;
};

// The decoder of this build: FFmpeg's when the build has it, else the null one.
std::unique_ptr<VideoDecoder> MakeVideoDecoder();
// True when MakeVideoDecoder gives a decoder that can decode anything.
bool HaveVideoDecoder();

// Fits a picture of w x h inside an output of ow x oh keeping its aspect
// ratio, centred: the rectangle it covers (x, y, width, height), each side at least 1.
struct FitRect {
  int x = 0, y = 0, width = 1, height = 1;
};
FitRect FitInside(int w, int h, int ow, int oh);

}  // namespace qs
