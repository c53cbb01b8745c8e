// The decoder of a build whose videos are decoded by the video module: the
// module (and the libraries it needs) is loaded the first time a decoder is
// asked for, from any thread, once; without it every video is refused by
// the null decoder, with one log line saying why.
#include "engine/video/VideoDecoderLoader.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

#ifdef QS_VIDEO_MODULE
#include "engine/core/ModuleFiles.h"
#include "engine/video/NullVideoDecoder.h"
#endif

namespace qs {

VideoModule LoadVideoModule(const std::filesystem::path& file) {
  VideoModule m;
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
  if (!m.make)
    Log::Warning("[Video] " + file.string() +
                 " has no " QS_VIDEO_MODULE_MAKE_SYMBOL "; videos are not played");
  return m;
}

std::unique_ptr<VideoDecoder> MakeDecoderFrom(const VideoModule& module) {
  if (!module.make) return nullptr;
  if (VideoDecoder* d = module.make()) return std::unique_ptr<VideoDecoder>(d);
  const std::string file = module.library ? module.library->File().string() : std::string("the video module");
  Log::Once(LogLevel::Warning, "video-module-made-nothing:" + file,
            "[Video] " + file + " made no decoder; videos are not played");
  return nullptr;
}

#ifdef QS_VIDEO_MODULE

namespace {

const VideoModule& Module() {
  // Thread-safe: the decode worker may be first.
  static const VideoModule module = LoadVideoModule(ModuleFile(QS_VIDEO_MODULE));
  return module;
}

}  // namespace

std::unique_ptr<VideoDecoder> MakeVideoDecoder() {
  if (std::unique_ptr<VideoDecoder> d = MakeDecoderFrom(Module())) return d;
  return std::make_unique<NullVideoDecoder>();
}

bool HaveVideoDecoder() { return Module().make != nullptr; }

#endif

}  // namespace qs
