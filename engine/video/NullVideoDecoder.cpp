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

// A browser page decodes with its own decoder (engine/backend/web/video).
#if !defined(QS_VIDEO_MODULE) && !defined(__EMSCRIPTEN__)
std::unique_ptr<VideoDecoder> MakeVideoDecoder() { return std::make_unique<NullVideoDecoder>(); }
bool HaveVideoDecoder() { return false; }
#endif

}  // namespace qs
