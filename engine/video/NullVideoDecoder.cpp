#include "engine/video/NullVideoDecoder.h"

namespace qs {

namespace {
constexpr const char* kNoDecoder = "this build has no video decoder";
}

bool NullVideoDecoder::Open(const VideoSourceData&, std::string& error) {
  error = kNoDecoder;
  return false;
}

VideoDecoder::Result NullVideoDecoder::Next(std::vector<uint8_t>&, std::string& error) {
  error = kNoDecoder;
  return Result::Error;
}

bool NullVideoDecoder::Rewind(std::string& error) {
  error = kNoDecoder;
  return false;
}

#ifndef QS_VIDEO_MODULE
std::unique_ptr<VideoDecoder> MakeVideoDecoder() { return std::make_unique<NullVideoDecoder>(); }
bool HaveVideoDecoder() { return false; }
#endif

}  // namespace qs
