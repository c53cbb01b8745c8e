#include "game/services/PluginCallThread.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace qs::game {

namespace {

// Shared between the main thread and one plugin thread. An abandoned
// thread keeps its own reference, so nothing it touches goes away under it.
struct Channel {
  std::mutex mutex;
  std::condition_variable wake, done;
  std::function<void()> job;
  bool hasJob = false;
  bool finished = false;
};

struct State {
  std::shared_ptr<Channel> channel;
  bool available = true;
  std::chrono::milliseconds limit = PluginCallThread::kDefaultTimeLimit;
};

State& S() {
  // Never destroyed: a plugin thread may outlive every other static.
  static State* s = new State;
  return *s;
}

#ifndef __EMSCRIPTEN__
void Serve(std::shared_ptr<Channel> c) {
  std::unique_lock lock(c->mutex);
  for (;;) {
    c->wake.wait(lock, [&] { return c->hasJob; });
    std::function<void()> job = std::move(c->job);
    c->hasJob = false;
    lock.unlock();
    job();
    lock.lock();
    c->finished = true;
    c->done.notify_all();
  }
}

std::shared_ptr<Channel> Ensure() {
  State& s = S();
  if (!s.channel) {
    s.channel = std::make_shared<Channel>();
    std::thread(Serve, s.channel).detach();
  }
  return s.channel;
}
#endif

}  // namespace

std::string PluginCallThread::CopyText(const char* text) {
  if (text == nullptr) return {};
  const std::size_t n = strnlen(text, kMaxTextBytes + 1);
  if (n <= kMaxTextBytes) return std::string(text, n);
  return std::string(text, kMaxTextBytes) + "... (cut at " + std::to_string(kMaxTextBytes) + " bytes)";
}

bool PluginCallThread::Available() { return S().available; }

void PluginCallThread::SetTimeLimit(std::chrono::milliseconds limit) { S().limit = limit; }

void PluginCallThread::ResetForTests() {
  State& s = S();
  s.channel.reset();
  s.available = true;
  s.limit = kDefaultTimeLimit;
}

bool PluginCallThread::RunWork(const char* what, std::function<void()> work) {
  State& s = S();
  if (!s.available) return false;
#ifdef __EMSCRIPTEN__
  // A browser page has no threads (and loads no plugin).
  (void)what;
  work();
  return true;
#else
  std::shared_ptr<Channel> c = Ensure();
  std::unique_lock lock(c->mutex);
  c->job = std::move(work);
  c->hasJob = true;
  c->finished = false;
  c->wake.notify_one();
  const auto until = std::chrono::steady_clock::now() + s.limit;
  bool quitting = false;
  while (!c->finished) {
    // Woken often enough to see a quit signal: the run is saved and the
    // game leaves even while the plugin is stuck.
    const auto step = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    c->done.wait_until(lock, step, [&] { return c->finished; });
    if (c->finished) break;
    if (QuitSignals::Received() != 0) {
      quitting = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= until) break;
  }
  if (c->finished) return true;
  // A job the thread has not taken yet never starts: what it captured may
  // be gone by then.
  if (c->hasJob) {
    c->hasJob = false;
    c->job = nullptr;
  }
  lock.unlock();
  // The thread stays inside the plugin; it is left to it, and no later call
  // may queue behind it.
  s.available = false;
  s.channel.reset();
  if (quitting)
    Log::Warning(std::string("[GameServices] ") + what +
                 " was still running when the game quit; left behind.");
  else
    Log::Warning(std::string("[GameServices] ") + what + " did not return within " +
                 std::to_string(s.limit.count()) + " ms; game services are off until the next start.");
  return false;
#endif
}

PluginCallThread::Result PluginCallThread::Run(const char* what, std::function<const char*()> call) {
  // The outcome lives with the job, so a call that returns after it was
  // abandoned writes into memory still there.
  auto out = std::make_shared<std::optional<std::string>>();
  const bool ran = RunWork(what, [call = std::move(call), out] {
    try {
      if (const char* error = call()) *out = CopyText(error);
    } catch (const std::exception& e) {
      *out = CopyText(e.what());
    } catch (...) {
      *out = std::string("unknown error");
    }
  });
  Result r;
  r.ran = ran;
  if (ran) r.error = std::move(*out);
  return r;
}

}  // namespace qs::game
