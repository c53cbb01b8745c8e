#include "engine/shim/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>
#endif

namespace qs {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}
void OneFrame() {
  if (!Frame()()) {
    // The run has ended (the game quit): stop calling; the page stays as it is.
    emscripten_cancel_main_loop();
    Frame() = nullptr;
  }
}
}  // namespace

void RunMainLoop(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0: every animation frame; true: do not return (the caller's stack stays).
  emscripten_set_main_loop(&OneFrame, 0, true);
}
#else
void RunMainLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}
#endif

}  // namespace qs
