#pragma once
// Puts the settings store's snapshots on disk away from the frame thread.
//
// A save is a few hundred bytes, but making it durable (fsync of the file and
// of its folder) can take from a few to a hundred milliseconds: far more than
// a frame. So the store hands each snapshot of its values to this writer and
// goes on; one thread of the writer's own turns it into text and writes it
// with Files::WriteAllTextAtomic, exactly as a save on the frame thread would.
//
// Only the newest snapshot matters: one handed over while an older one still
// waits replaces it (the older one is never written). Flush() waits until
// everything handed over is on disk and says whether the last write worked;
// the destructor does the same before the thread ends, so nothing handed over
// is lost when the store goes.
//
// A browser page has no threads: there (and in Inline mode) each snapshot is
// written inside Hand(), as before.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/SettingsStore.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace qs {

class SettingsWriter {
 public:
  enum class Mode {
    Background,  // one writer thread (the default wherever threads exist)
    Inline,      // every write happens inside Hand(), on the caller's thread
  };
#ifdef __EMSCRIPTEN__
  static constexpr Mode kDefaultMode = Mode::Inline;
#else
  static constexpr Mode kDefaultMode = Mode::Background;
#endif

  // Writes to file; a file that must be moved aside goes to aside.
  SettingsWriter(std::filesystem::path file, std::filesystem::path aside, Mode mode = kDefaultMode);
  // Waits for everything handed over, then ends the thread.
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // Queues a copy of values to be written, replacing a snapshot still
  // waiting. moveAsideFirst: the file there is not ours and goes to the
  // aside path before any write; if that fails the write is refused, and the
  // next snapshot tries the move again. Returns true once queued; in Inline
  // mode, whether the write worked. The copy goes into one of two lists the
  // writer keeps (one waiting, one being written), so once both have held
  // every key a save allocates nothing.
  bool Hand(const SettingsStore::Values& values, bool moveAsideFirst);

  // Waits until every snapshot handed over is written (or refused); returns
  // whether the last write worked (true when nothing was ever handed over).
  bool Flush();

  Mode WriteMode() const { return mode_; }

 private:
  // One snapshot to disk, on whichever thread writes. Logs its own failure
  // (once per reason) and returns whether the file now holds the values;
  // asideLeft (true on entry when a move is owed) is cleared once it is done.
  bool Write(const SettingsStore::Snapshot& values, bool moveAside, bool& asideLeft);
  // Takes the waiting snapshot, writes it, and records the outcome.
  void WriteNext(std::unique_lock<std::mutex>& lock);
  void Run();

  const std::filesystem::path file_;
  const std::filesystem::path aside_;
  Mode mode_;

  std::mutex mutex_;
  std::condition_variable wake_;     // a snapshot is waiting, or the writer must stop
  std::condition_variable idle_;     // a write ended (Flush waits for nothing left, a write for its turn)
  SettingsStore::Snapshot waiting_;  // the snapshot to write next, when hasWaiting_
  SettingsStore::Snapshot inWrite_;  // the writer thread's, outside the lock, while writing_
  bool hasWaiting_ = false;
  bool asidePending_ = false;  // kept until a move aside has worked
  bool writing_ = false;
  bool stop_ = false;
  bool lastOk_ = true;
#ifndef __EMSCRIPTEN__
  std::thread thread_;  // last: started once everything above exists
#endif
};

}  // namespace qs
