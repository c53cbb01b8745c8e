#include "engine/backend/web/video/PageVideoFrames.h"

#include <emscripten.h>

#include <map>

// clang-format off
EM_JS(int, qs_page_video_upload, (int id), {
  var all = Module["qsVideos"];
  var s = all && all[id];
  if (!s || s.el.readyState < 2 || typeof GLctx === "undefined") return 0;
  GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, s.el);
  s.uploads = (s.uploads || 0) + 1;
  return 1;
});
// clang-format on

namespace qs {

namespace {
std::map<const uint8_t*, int>& Buffers() {
  static std::map<const uint8_t*, int> buffers;
  return buffers;
}
}  // namespace

void MarkPageVideoBuffer(const uint8_t* data, int video) { Buffers()[data] = video; }

void ForgetPageVideoBuffers(int video) {
  std::erase_if(Buffers(), [video](const auto& e) { return e.second == video; });
}

int PageVideoOfBuffer(const uint8_t* data) {
  const auto it = Buffers().find(data);
  return it == Buffers().end() ? 0 : it->second;
}

bool UploadPageVideoFrame(int video) { return qs_page_video_upload(video) != 0; }

}  // namespace qs
