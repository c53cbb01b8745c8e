#pragma once
// Every call into the game-services plugin runs on a thread of its own, and
// the game waits for it a limited time. A plugin is another party's code: a
// call that blocks (a sign-in dialog that never returns, a network wait)
// would otherwise freeze the frame for good, and with it the quit that
// should save the run. A call past the limit is abandoned with one warning,
// and the plugin is not called again until the next start (its thread may
// still be stuck inside it). A quit signal also ends the wait at once.
//
// Texts the plugin returns are copied on its thread, where they are valid,
// and cut to kMaxTextBytes: a plugin answering megabytes must not flood the
// log or the memory.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace qs::game {

class PluginCallThread {
 public:
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{2000};

  // The outcome of one call.
  struct Result {
    bool ran = false;                  // false: not called or abandoned (the plugin is now off)
    std::optional<std::string> error;  // the call's error text (capped), when it ran
  };

  // Runs call (which returns the plugin's error text, or null) on the plugin
  // thread; what names the operation in the warning. Exceptions become error
  // texts. Main thread only.
  static Result Run(const char* what, std::function<const char*()> call);
  // Runs any work on the plugin thread with the same limit (loading the
  // library runs its constructors). False when abandoned or not run.
  static bool RunWork(const char* what, std::function<void()> work);

  // False once a call was abandoned (until the next start).
  static bool Available();
  // A plugin text made safe to keep: at most kMaxTextBytes, read without
  // running past that many bytes even when the text has no end in sight.
  static std::string CopyText(const char* text);

  static void SetTimeLimit(std::chrono::milliseconds limit);
  // A fresh thread and the plugin available again (tests; a stuck thread is
  // left behind, as at a real abandon).
  static void ResetForTests();
};

}  // namespace qs::game
