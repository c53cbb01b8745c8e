#include "game/save/SaveWriter.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace qs::game {

SaveWriter& SaveWriter::Shared() {
  // Never destroyed: a quit flushes it explicitly, and a static destructor
  // must not wait on a disk at exit.
  static SaveWriter* w = new SaveWriter;
  return *w;
}

SaveWriter::SaveWriter() {
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { Run(); });
#endif
}

SaveWriter::~SaveWriter() {
#ifndef __EMSCRIPTEN__
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
#endif
}

bool SaveWriter::WriteOne(const std::filesystem::path& path, const std::string& text) {
  // The file's own folder, known from the path: the data paths are the frame
  // thread's to change.
  FileStatus status = Files::CreateFolders(path.parent_path().empty() ? "." : path.parent_path());
  if (status.Ok()) status = Files::WriteAllTextAtomic(path, text);
  if (!status.Ok())
    Log::Once(LogLevel::Warning, "save-write:" + status.message,
              "[Save] Could not write the run: " + status.message + "; the previous file is kept");
  return status.Ok();
}

bool SaveWriter::Holds(const std::filesystem::path& path, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (hasWaiting_) return waitingPath_ == path && waitingText_ == text;
  return held_ && heldPath_ == path && heldText_ == text;
}

void SaveWriter::Forget() {
  std::lock_guard lock(mutex_);
  held_ = false;
}

bool SaveWriter::Hand(std::filesystem::path path, std::string text) {
  if (Holds(path, text)) return false;
#ifdef __EMSCRIPTEN__
  const bool ok = WriteOne(path, text);
  held_ = ok;
  if (ok) {
    heldPath_ = std::move(path);
    heldText_ = std::move(text);
  }
#else
  {
    std::lock_guard lock(mutex_);
    waitingPath_ = std::move(path);
    waitingText_ = std::move(text);
    hasWaiting_ = true;
  }
  wake_.notify_one();
#endif
  return true;
}

void SaveWriter::Flush() {
#ifndef __EMSCRIPTEN__
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasWaiting_ && !writing_; });
#endif
}

void SaveWriter::Cancel() {
#ifndef __EMSCRIPTEN__
  std::unique_lock lock(mutex_);
  hasWaiting_ = false;
  idle_.wait(lock, [this] { return !writing_; });
#endif
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || hasWaiting_; });
    if (!hasWaiting_) return;  // stopping with nothing left
    heldPath_ = std::move(waitingPath_);
    heldText_ = std::move(waitingText_);
    held_ = true;  // taken as held while it is written: the same text is not queued twice
    hasWaiting_ = false;
    writing_ = true;
    const std::filesystem::path path = heldPath_;
    const std::string text = heldText_;
    lock.unlock();
    const bool ok = WriteOne(path, text);
    lock.lock();
    // A failed write holds nothing: the next hand of the same text tries again.
    if (!ok && heldPath_ == path && heldText_ == text) held_ = false;
    writing_ = false;
    idle_.notify_all();
  }
}

}  // namespace qs::game
