#pragma once
// Whole-file operations on paths. Nothing here throws or logs: every failure
// comes back as a FileStatus whose message names the path and the reason, and
// the caller decides how loudly to report it.
//
// WriteAllTextAtomic is how the settings and the save file reach the disk: the
// text goes to "<name>.tmp" beside the target (created new, never through a
// symlink), is flushed to the device, and only then renamed over the target. A crash or a full disk at any
// point leaves either the old file or the new one, never half of each.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

enum class FileErrorKind {
  None,      // success
  NotFound,  // nothing at that path
  TooLarge,  // longer than the caller's limit
  Io,        // anything else the system refused (permissions, a folder, a full disk, ...)
};

struct FileStatus {
  FileErrorKind kind = FileErrorKind::None;
  std::string message;  // empty on success

  bool Ok() const { return kind == FileErrorKind::None; }
  static FileStatus Success() { return {}; }
  static FileStatus Failure(FileErrorKind kind, std::string message) { return {kind, std::move(message)}; }
};

struct ReadResult {
  std::string text;  // the whole file when status.Ok(), empty otherwise
  FileStatus status;
  bool Ok() const { return status.Ok(); }
};

namespace Files {

// Generous for anything we read whole; callers with smaller files pass their own limit.
inline constexpr std::size_t kDefaultMaxReadBytes = std::size_t(64) << 20;

// True when anything (file, folder, ...) is at the path; false on any error.
bool Exists(const std::filesystem::path& path);

// Reads the file's bytes as they are (no newline translation). Anything but a
// regular file (a folder, a FIFO, a device) is refused before it is opened, so
// a read never blocks. A file longer than maxBytes is refused with TooLarge
// rather than read partially.
ReadResult ReadAllText(const std::filesystem::path& path, std::size_t maxBytes = kDefaultMaxReadBytes);

// Replaces the file with text, atomically (see the top of this header). The
// folder must exist. On failure the previous file is untouched and the
// temporary file is gone.
FileStatus WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);

// Removes the file (or an empty folder). Succeeds when nothing is left at the
// path afterwards, so deleting a file that was never written is not an error.
FileStatus Delete(const std::filesystem::path& path);

// Renames path to aside (replacing what was there), for a file we will not
// use but must not destroy either.
FileStatus MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside);

// True for a regular file (or a symlink to one); false for anything else or on error.
bool IsRegularFile(const std::filesystem::path& path);

// Creates the folder and any missing parents; succeeds when it already exists.
FileStatus CreateFolders(const std::filesystem::path& folder);

// Called with the path after each successful WriteAllTextAtomic, and after a
// Delete that removed something: a browser build copies its data folder to
// the page's storage then. One observer at a time; nullptr removes it. It is
// called on the thread that wrote (a browser page has only one).
using ChangeObserver = void (*)(const std::filesystem::path& path);
void SetChangeObserver(ChangeObserver observer);

// The temporary file WriteAllTextAtomic uses for path (exposed so tests can
// check it is cleaned up).
std::filesystem::path TempPathFor(const std::filesystem::path& path);

// Test seam: while one of these lives, every WriteAllTextAtomic fails at the
// chosen point, the way a full disk, a dying battery or a killed process
// would. AfterBytes really writes that many bytes into the temporary file
// before failing, so a test sees the half-written state being cleaned up.
// Writes on other threads (the settings writer's) fail too: keep the fault
// alive until they are done (SettingsStore::Flush).
class ScopedWriteFault {
 public:
  enum class At { Open, AfterBytes, Sync, Rename };
  explicit ScopedWriteFault(At at, std::size_t afterBytes = 0);
  ~ScopedWriteFault();
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

  At Where() const { return at_; }
  std::size_t AfterBytes() const { return afterBytes_; }

 private:
  At at_;
  std::size_t afterBytes_;
  const ScopedWriteFault* previous_;  // faults nest; the innermost wins
};

}  // namespace Files
}  // namespace qs
