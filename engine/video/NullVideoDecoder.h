#pragma once
// The decoder of a build without a video library: every source is refused.

#include "engine/video/VideoDecoder.h"

namespace qs {

class NullVideoDecoder : public VideoDecoder {
 public:
  bool Open(const VideoSourceData& source, std::string& error) override;
  const VideoInfo& Info() const override { return info_; }
  void SetOutputSize(int, int) override {}
  Result Next(std::vector<uint8_t>&, std::string& error) override;
  bool Rewind(std::string& error) override;

 private:
  VideoInfo info_;
};

}  // namespace qs
