// Feeds arbitrary bytes to the sound clip reader (WAV and Ogg Vorbis
// headers, chunk walks, the last page's position): it must refuse or read
// them, with a length that is a number, and never fault or read past them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto info = qs::ProbeAudioBytes(bytes, error)) {
    if (!std::isfinite(info->lengthSeconds) || info->lengthSeconds < 0) std::abort();
    if (info->channels <= 0 || info->sampleRate <= 0) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
