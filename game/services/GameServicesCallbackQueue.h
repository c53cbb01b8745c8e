#pragma once
// Carries the plugin's answers to the main thread. A plugin may call back from
// any thread, and even before the call that started the request returns; the
// game only reacts between frames. So every callback the plugin gets is one of
// the two trampolines below, its context is a request number (never a
// pointer, so a late or repeated answer can't reach freed memory), and the
// answer waits in a locked queue until the main thread drains it: once per
// frame through GameServicesPump, or directly in tests.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "game/services/GameServicesPluginApi.h"

namespace qs::game {

class GameServicesCallbackQueue {
 public:
  struct Answer {
    bool success = false;               // from a bool callback
    std::optional<std::string> status;  // from a status callback (none: the plugin passed NULL)
  };
  using Handler = std::function<void(const Answer&)>;

  // Main thread: registers what to run when the answer comes and returns the
  // context to hand the plugin with one of the trampolines.
  static void* Expect(Handler handler);
  // Main thread: the plugin refused the call, so its answer never comes.
  static void Forget(void* context);

  static QsGameServicesStatusCallback StatusCallback();
  static QsGameServicesBoolCallback BoolCallback();

  // Main thread: runs the handlers of the answers that had arrived when it
  // was called, in arrival order; answers given meanwhile wait for the next
  // drain. An answer nobody waits for (a second answer, or one to a refused
  // call) is dropped. Returns how many handlers ran.
  static std::size_t Drain();

  // Requests whose answer has not been drained yet.
  static std::size_t Waiting();
};

}  // namespace qs::game
