#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

// The atomic writer needs fsync and rename-over, which the standard library
// does not offer; every platform we ship on (Linux, Android, iOS, macOS) has
// them through POSIX.

namespace qs::Files {
namespace {

// Set by tests on their thread, read by whichever thread writes (the
// settings writer has its own).
std::atomic<const ScopedWriteFault*> g_fault{nullptr};

std::string Reason(int err) { return std::system_category().message(err); }

std::string Describe(std::string_view what, const std::filesystem::path& path, int err) {
  std::string s(what);
  s += ' ';
  s += path.string();
  s += ": ";
  s += Reason(err);
  return s;
}

std::string Describe(std::string_view what, const std::filesystem::path& path) {
  std::string s(what);
  s += ' ';
  s += path.string();
  return s;
}

// Owns a descriptor so every early return closes it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Returns close()'s result: on some file systems a failed write only shows up here.
  int Close() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Makes the rename itself durable. Best effort: by now the new file is in
// place, and failing the write here would wrongly claim the old one survived.
void SyncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Descriptor d(fd);
  (void)::fsync(fd);
}

FileStatus WriteAtomic(const std::filesystem::path& path, std::string_view text) {
  // One look at the fault for the whole write, so it stays one fault.
  const ScopedWriteFault* const fault = g_fault.load();
  auto faultAt = [fault](ScopedWriteFault::At at) { return fault != nullptr && fault->Where() == at; };
  const std::filesystem::path temp = TempPathFor(path);
  // From here on, any failure removes the temporary file so no stray
  // half-written copy is left beside the real one.
  auto fail = [&](std::string message) {
    (void)::unlink(temp.c_str());
    return FileStatus::Failure(FileErrorKind::Io, std::move(message));
  };

  if (faultAt(ScopedWriteFault::At::Open)) {
    return FileStatus::Failure(FileErrorKind::Io, Describe("simulated failure creating", temp));
  }
  // The temporary file is always a new one of our own: whatever is at its
  // name (a leftover of a crash, or a symlink someone planted to make us
  // write elsewhere) is unlinked, never followed, and O_EXCL | O_NOFOLLOW
  // refuses anything that appears there again before the open.
  (void)::unlink(temp.c_str());
  const int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return FileStatus::Failure(FileErrorKind::Io, Describe("cannot create", temp, errno));
  Descriptor file(fd);

  const bool cutShort = faultAt(ScopedWriteFault::At::AfterBytes);
  const std::size_t toWrite = cutShort ? std::min(fault->AfterBytes(), text.size()) : text.size();
  std::size_t written = 0;
  while (written < toWrite) {
    const ssize_t n = ::write(fd, text.data() + written, toWrite - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      file.Close();
      return fail(Describe("cannot write", temp, err));
    }
    written += std::size_t(n);
  }
  if (cutShort) {
    file.Close();
    return fail(Describe("simulated failure after " + std::to_string(written) + " bytes writing", temp));
  }

  if (faultAt(ScopedWriteFault::At::Sync)) {
    file.Close();
    return fail(Describe("simulated failure flushing", temp));
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    file.Close();
    return fail(Describe("cannot flush", temp, err));
  }
  if (file.Close() != 0) return fail(Describe("cannot close", temp, errno));

  if (faultAt(ScopedWriteFault::At::Rename)) return fail(Describe("simulated failure replacing", path));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(Describe("cannot replace", path, errno));
  SyncFolderOf(path);
  return FileStatus::Success();
}

std::atomic<ChangeObserver>& ChangeObserverSlot() {
  static std::atomic<ChangeObserver> observer{nullptr};
  return observer;
}

}  // namespace

void SetChangeObserver(ChangeObserver observer) { ChangeObserverSlot() = observer; }

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !ec;
}

ReadResult ReadAllText(const std::filesystem::path& path, std::size_t maxBytes) {
  ReadResult result;
  try {
    // The type is checked before the open: opening a FIFO for reading waits
    // for a writer that never comes, and a device may do anything at all.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
      const int err = errno;
      const bool missing = err == ENOENT || err == ENOTDIR;
      result.status = FileStatus::Failure(missing ? FileErrorKind::NotFound : FileErrorKind::Io,
                                          Describe("cannot open", path, err));
      return result;
    }
    if (!S_ISREG(before.st_mode)) {
      result.status = FileStatus::Failure(FileErrorKind::Io, Describe("not a regular file:", path));
      return result;
    }
    // O_NONBLOCK still, for a file swapped for a FIFO between the two calls;
    // the fstat below then refuses it.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      const bool missing = err == ENOENT || err == ENOTDIR;
      result.status = FileStatus::Failure(missing ? FileErrorKind::NotFound : FileErrorKind::Io,
                                          Describe("cannot open", path, err));
      return result;
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      result.status = FileStatus::Failure(FileErrorKind::Io, Describe("cannot stat", path, errno));
      return result;
    }
    if (!S_ISREG(info.st_mode)) {
      result.status = FileStatus::Failure(FileErrorKind::Io, Describe("not a regular file:", path));
      return result;
    }
    auto tooLarge = [&] {
      result.text.clear();
      result.status = FileStatus::Failure(
          FileErrorKind::TooLarge, Describe("larger than " + std::to_string(maxBytes) + " bytes:", path));
      return result;
    };
    if (std::uintmax_t(info.st_size) > maxBytes) return tooLarge();
    result.text.reserve(std::size_t(info.st_size));

    // Read to the end rather than trusting the size: the file may be growing.
    char buffer[16 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        result.text.clear();
        result.status = FileStatus::Failure(FileErrorKind::Io, Describe("cannot read", path, err));
        return result;
      }
      if (n == 0) break;
      if (result.text.size() + std::size_t(n) > maxBytes) return tooLarge();
      result.text.append(buffer, std::size_t(n));
    }
  } catch (const std::exception& e) {  // out of memory, most likely
    result.text.clear();
    result.status = FileStatus::Failure(FileErrorKind::Io, "cannot read " + path.string() + ": " + e.what());
  }
  return result;
}

FileStatus WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
  try {
    FileStatus written = WriteAtomic(path, text);
    if (written.Ok())
      if (const ChangeObserver observer = ChangeObserverSlot().load()) observer(path);
    return written;
  } catch (const std::exception& e) {
    try {
      std::error_code ec;
      std::filesystem::remove(TempPathFor(path), ec);
    } catch (...) {
    }
    return FileStatus::Failure(FileErrorKind::Io, std::string("cannot write file: ") + e.what());
  }
}

FileStatus Delete(const std::filesystem::path& path) {
  std::error_code ec;
  const bool removed = std::filesystem::remove(path, ec);
  if (ec)
    return FileStatus::Failure(FileErrorKind::Io, "cannot delete " + path.string() + ": " + ec.message());
  if (removed)
    if (const ChangeObserver observer = ChangeObserverSlot().load()) observer(path);
  return FileStatus::Success();
}

FileStatus MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
  if (::rename(path.c_str(), aside.c_str()) != 0)
    return FileStatus::Failure(FileErrorKind::Io,
                               Describe("cannot move " + path.string() + " to", aside, errno));
  SyncFolderOf(aside);
  return FileStatus::Success();
}

bool IsRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStatus CreateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec)
    return FileStatus::Failure(FileErrorKind::Io, "cannot create " + folder.string() + ": " + ec.message());
  return FileStatus::Success();
}

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  return temp;
}

ScopedWriteFault::ScopedWriteFault(At at, std::size_t afterBytes)
    : at_(at), afterBytes_(afterBytes), previous_(g_fault.load()) {
  g_fault.store(this);
}

ScopedWriteFault::~ScopedWriteFault() { g_fault.store(previous_); }

}  // namespace qs::Files
