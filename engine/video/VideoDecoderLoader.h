#pragma once
// Binding a video decoder module (engine/video/VideoDecoderModule.h) at run
// time. The game's build loads its one module the first time a decoder is
// asked for (MakeVideoDecoder); these are the steps it takes, each of which
// says in one warning why a module cannot be used.

#include <filesystem>
#include <memory>

#include "engine/core/SharedLibrary.h"
#include "engine/video/VideoDecoderModule.h"

namespace qs {

class VideoDecoder;

struct VideoModule {
  std::unique_ptr<SharedLibrary> library;
  QsVideoModuleMakeFn make = nullptr;  // null: the module cannot make decoders
};

// Opens the module and binds its factory. Without the file, with another
// build's module, or without the factory symbol, `make` stays null and one
// warning says why ("videos are not played").
VideoModule LoadVideoModule(const std::filesystem::path& file);

// One decoder from a module's factory; nullptr when there is none or the
// factory makes nothing (said once per module file, with a warning).
std::unique_ptr<VideoDecoder> MakeDecoderFrom(const VideoModule& module);

}  // namespace qs
