#include "engine/core/SettingsWriter.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <signal.h>

#include <system_error>
#endif

namespace qs {
namespace {

#ifndef __EMSCRIPTEN__
// Quit signals are the frame thread's business (engine/core/QuitSignals): a
// thread started while this lives blocks them all, so the kernel never
// delivers one to the writer, and no fsync of ours is cut short by one.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};
#endif

}  // namespace

SettingsWriter::SettingsWriter(std::filesystem::path file, std::filesystem::path aside, Mode mode)
    : file_(std::move(file)), aside_(std::move(aside)), mode_(mode) {
#ifdef __EMSCRIPTEN__
  mode_ = Mode::Inline;  // a plain page has no threads
#else
  if (mode_ != Mode::Background) return;
  try {
    const SignalsBlocked blocked;
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    // Out of threads: saving slowly is still better than not saving.
    mode_ = Mode::Inline;
    Log::Warning(std::string("[Settings] No writer thread (") + e.what() + "); saving on the frame thread");
  }
#endif
}

SettingsWriter::~SettingsWriter() {
#ifndef __EMSCRIPTEN__
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the thread writes what is still waiting before it ends
  }
#endif
}

namespace {
// Into the memory the list had: keys and texts of the same or a shorter
// length fit. When it must grow it grows by room for a few keys more (each
// with room for its text), so a key set for the first time in play fits.
void GrowTo(SettingsStore::Snapshot& to, size_t n) {
  auto& entries = to.entries;
  if (entries.size() >= n) return;
  entries.reserve(n);
  while (entries.size() < n) {
    entries.emplace_back();
    entries.back().first.reserve(SettingsStore::kKeyRoom);
  }
}

void CopyInto(SettingsStore::Snapshot& to, const SettingsStore::Values& from) {
  if (to.entries.size() < from.size()) GrowTo(to, from.size() + SettingsStore::kNewKeys);
  auto& entries = to.entries;
  to.count = 0;
  for (const auto& [key, value] : from) {
    entries[to.count].first.assign(key);
    entries[to.count].second = value;
    ++to.count;
  }
}
}  // namespace

bool SettingsWriter::Hand(const SettingsStore::Values& values, bool moveAsideFirst) {
  std::unique_lock lock(mutex_);
  try {
    CopyInto(waiting_, values);
  } catch (...) {
    // Out of memory half-way: the waiting list is neither snapshot now.
    hasWaiting_ = false;
    waiting_.count = 0;
    throw;
  }
  hasWaiting_ = true;
  asidePending_ = asidePending_ || moveAsideFirst;
  if (mode_ == Mode::Inline) {
    WriteNext(lock);
    return lastOk_;
  }
  lock.unlock();
  wake_.notify_one();
  return true;
}

bool SettingsWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasWaiting_ && !writing_; });
  return lastOk_;
}

void SettingsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasWaiting_ || stop_; });
    if (!hasWaiting_) return;  // told to stop, and nothing is left to write
    WriteNext(lock);
  }
}

void SettingsWriter::WriteNext(std::unique_lock<std::mutex>& lock) {
  // One write at a time (inline saves from two threads would otherwise share
  // the list being written).
  idle_.wait(lock, [this] { return !writing_; });
  if (!hasWaiting_) return;  // the write waited for took it
  // The lists trade places: the one written last takes the next snapshot.
  std::swap(inWrite_, waiting_);
  hasWaiting_ = false;
  // The list that takes the next snapshot gets the room the last one needed,
  // here, on the writer's thread: otherwise it grows in the frame of the next
  // save, or not, by how quickly this thread took the last one.
  try {
    GrowTo(waiting_, inWrite_.entries.size());
  } catch (...) {
    // Out of memory: the next snapshot grows it, or reports that.
  }
  const bool moveAside = std::exchange(asidePending_, false);
  writing_ = true;
  lock.unlock();

  bool ok = false;
  bool asideLeft = moveAside;  // until the move has worked
  try {
    ok = Write(inWrite_, moveAside, asideLeft);
  } catch (...) {
    // Out of memory building the text or a log line: nothing on disk changed.
    ok = false;
  }

  lock.lock();
  if (asideLeft) asidePending_ = true;
  lastOk_ = ok;
  writing_ = false;
  idle_.notify_all();
}

bool SettingsWriter::Write(const SettingsStore::Snapshot& values, bool moveAside, bool& asideLeft) {
  if (moveAside) {
    // Set aside, not overwritten: the player (or a newer build) may still want it.
    const FileStatus moved = Files::MoveAside(file_, aside_);
    if (!moved.Ok() && Files::Exists(file_)) {
      Log::Once(LogLevel::Warning, "settings-aside:" + moved.message,
                "[Settings] Not saved: the unusable " + file_.string() + " could not be moved aside (" +
                    moved.message + ")");
      return false;
    }
    asideLeft = false;
  }
  const std::string text = SettingsStore::TextOf(values);
  if (text.empty()) {
    Log::Once(LogLevel::Warning, "settings-memory:" + file_.string(),
              "[Settings] Could not save " + file_.string() + ": out of memory");
    return false;
  }
  FileStatus status = Files::CreateFolders(file_.parent_path());
  if (status.Ok()) status = Files::WriteAllTextAtomic(file_, text);
  if (!status.Ok()) {
    Log::Once(LogLevel::Warning, "settings-write:" + status.message,
              "[Settings] Could not save " + file_.string() + ": " + status.message);
    return false;
  }
  return true;
}

}  // namespace qs
