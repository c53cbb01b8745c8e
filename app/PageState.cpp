#include "app/PageState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/GameProbe.h"

// clang-format off
EM_JS(void, qs_publish_state, (const char* json), {
  var q = window.quillsong = window.quillsong || {};
  q.frames = (q.frames || 0) + 1;
  if (!q.firstFrameMs) q.firstFrameMs = performance.now();
  q.state = JSON.parse(UTF8ToString(json));
});
// clang-format on
#endif

namespace qs::app {

#ifdef __EMSCRIPTEN__
void PublishPageState(World& world) {
  const std::string json = BuildStateDump(world).dump();
  qs_publish_state(json.c_str());
}
#else
void PublishPageState(World&) {}
#endif

}  // namespace qs::app
