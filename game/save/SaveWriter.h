#pragma once
// Puts run snapshots on disk away from the frame thread. The run is written
// after every settled move, and a durable write (the file and its folder
// flushed to the device) can take longer than a frame: so the frame hands
// the text over and goes on, and one thread of the writer's own writes it
// with Files::WriteAllTextAtomic. Only the newest text matters: one handed
// over while an older one still waits replaces it.
//
// A browser page has no threads: there every text is written inside Hand().

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace qs::game {

class SaveWriter {
 public:
  SaveWriter();
  // Waits for what was handed over, then ends the thread.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // The process's writer.
  static SaveWriter& Shared();

  // Queues text for path, replacing a text still waiting. A text the file
  // already holds (written by this writer, or being written) is not queued
  // again; returns whether it was queued.
  bool Hand(std::filesystem::path path, std::string text);
  // Whether path holds text once what is under way has landed.
  bool Holds(const std::filesystem::path& path, const std::string& text);
  // The file may have changed behind the writer's back (deleted, moved
  // aside): nothing is taken as held any more.
  void Forget();
  // Waits until everything handed over is written (or has failed).
  void Flush();
  // Drops a text still waiting and waits for a write under way: afterwards
  // nothing handed over so far can reach the disk (a lost run is deleted
  // after this, and must not come back by a late write).
  void Cancel();

 private:
  // Writes; false (with one line per reason) when the file was not replaced.
  static bool WriteOne(const std::filesystem::path& path, const std::string& text);
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::filesystem::path waitingPath_;
  std::string waitingText_;
  // The newest text that is on disk or being written, and where.
  std::filesystem::path heldPath_;
  std::string heldText_;
  bool held_ = false;
  bool hasWaiting_ = false;
  bool writing_ = false;
  bool stop_ = false;
#ifndef __EMSCRIPTEN__
  std::thread thread_;  // last: started once everything above exists
#endif
};

}  // namespace qs::game
