// The decoder of a build whose videos are decoded by the video module: the
// module (and the libraries it needs) is loaded the first time a decoder is
// asked for, from any thread, once; without it every video is refused by
// the null decoder, with one log line saying why.
#ifdef QS_VIDEO_MODULE

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ModuleFiles.h"
#include "engine/core/SharedLibrary.h"
#include "engine/video/NullVideoDecoder.h"
#include "engine/video/VideoDecoderModule.h"

namespace qs {

namespace {

struct VideoModule {
  std::unique_ptr<SharedLibrary> library;
  QsVideoModuleMakeFn make = nullptr;
};

VideoModule Load() {
  VideoModule m;
  const std::filesystem::path file = ModuleFile(QS_VIDEO_MODULE);
  std::string error;
  m.library = SharedLibrary::Open(file, error);
  if (!m.library) {
    Log::Warning("[Video] No video decoder (" + error + "); videos are not played");
    return m;
  }
  auto version = m.library->Function<QsVideoModuleVersionFn>(QS_VIDEO_MODULE_VERSION_SYMBOL);
  if (!version || version() != QS_VIDEO_MODULE_VERSION) {
    Log::Warning("[Video] " + file.string() + " is not this build's video decoder; videos are not played");
    return m;
  }
  m.make = m.library->Function<QsVideoModuleMakeFn>(QS_VIDEO_MODULE_MAKE_SYMBOL);
  return m;
}

const VideoModule& Module() {
  static const VideoModule module = Load();  // thread-safe: the decode worker may be first
  return module;
}

}  // namespace

std::unique_ptr<VideoDecoder> MakeVideoDecoder() {
  if (Module().make)
    if (VideoDecoder* d = Module().make()) return std::unique_ptr<VideoDecoder>(d);
  return std::make_unique<NullVideoDecoder>();
}

bool HaveVideoDecoder() { return Module().make != nullptr; }

}  // namespace qs

#endif
