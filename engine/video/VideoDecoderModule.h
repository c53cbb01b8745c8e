#pragma once
// What the video decoder module exports (engine/backend/ffmpeg): a version
// of this interface, and a function that makes one decoder. The engine
// checks the version before it makes anything, so a module left from
// another build is refused instead of called with the wrong layout.

namespace qs {
class VideoDecoder;
}

// Bumped whenever VideoDecoder, VideoSourceData or VideoInfo change.
#define QS_VIDEO_MODULE_VERSION 1
#define QS_VIDEO_MODULE_VERSION_SYMBOL "qs_video_module_version"
#define QS_VIDEO_MODULE_MAKE_SYMBOL "qs_video_module_make_decoder"

extern "C" {
using QsVideoModuleVersionFn = int (*)();
// A new decoder, owned by the caller (deleted through its virtual destructor).
using QsVideoModuleMakeFn = qs::VideoDecoder* (*)();
}
