#pragma once
// Video decoding with FFmpeg (libavformat reads the container, libavcodec
// decodes, libswscale converts to RGBA). Packed clips are read from memory
// through a custom I/O context, files straight from disk.
//
// Only the codecs we ship video in are accepted, and the frame size from the
// container's header is checked before any decoder or picture buffer exists;
// the decoder is also told the largest picture it may allocate, in case a
// stream's own headers claim more than its container did.

#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace qs {

class FfmpegVideoDecoder : public VideoDecoder {
 public:
  FfmpegVideoDecoder() = default;
  ~FfmpegVideoDecoder() override;
  FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
  FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

  bool Open(const VideoSourceData& source, std::string& error) override;
  const VideoInfo& Info() const override { return info_; }
  void SetOutputSize(int width, int height) override;
  Result Next(std::vector<uint8_t>& rgba, std::string& error) override;
  bool Rewind(std::string& error) override;

  // Read position inside a packed clip (the custom I/O context's state).
  struct MemoryReader {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    int64_t position = 0;
  };

 private:
  bool Fail(std::string& error, std::string text);
  Result Convert(std::vector<uint8_t>& rgba, std::string& error);
  void Close();

  VideoInfo info_;
  int outW_ = 0, outH_ = 0;
  int stream_ = -1;
  bool draining_ = false;
  MemoryReader memory_;
  AVFormatContext* format_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
};

}  // namespace qs
