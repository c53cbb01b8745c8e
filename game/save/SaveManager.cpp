#include "game/save/SaveManager.h"

#include <unistd.h>

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/daily/DailyChallenge.h"
#include "game/save/SaveWriter.h"

namespace qs::game {

namespace {

// The file at the save path could not be read (permissions, a folder or a
// FIFO in its place). It may be a good run that becomes readable again, so
// this process neither deletes it nor writes over it.
// Keyed by the path, so pointing the data folder elsewhere (tests do) starts clean.
std::filesystem::path& KeptUnreadPath() {
  static std::filesystem::path kept;
  return kept;
}
bool KeptUnread() { return !KeptUnreadPath().empty() && KeptUnreadPath() == SaveManager::CurrentFile(); }
void KeepUnread() { KeptUnreadPath() = SaveManager::FilePath(); }

// Whether files can be made and removed in the folder (a read-only folder
// keeps whatever run is in it, finished or not).
bool FolderWritable(const std::filesystem::path& folder) {
  return ::access((folder.empty() ? std::filesystem::path(".") : folder).c_str(), W_OK) == 0;
}

// Save files are a few kilobytes; anything this large is not ours.
constexpr std::size_t kMaxSaveBytes = std::size_t(4) << 20;

}  // namespace

std::optional<SaveData>& SaveManager::LastSnapshot() {
  static std::optional<SaveData> s;
  return s;
}

SaveData& SaveManager::SpareSnapshot() {
  static SaveData spare;
  return spare;
}

void SaveManager::DropSnapshot() {
  auto& s = LastSnapshot();
  if (!s) return;
  SpareSnapshot() = std::move(*s);
  s.reset();
}

SaveData& SaveManager::SnapshotToFill() {
  auto& s = LastSnapshot();
  if (!s) s.emplace(std::move(SpareSnapshot()));
  return *s;
}

std::string& SaveManager::CurrentSceneSlot() {
  static std::string scene;
  return scene;
}

const std::string& SaveManager::CurrentScene() { return CurrentSceneSlot(); }

namespace {
// Level scenes share one save file, the daily board has one of its own, and
// every other play scene shares the third.
enum class SlotKind { Endless, Level, Daily };
SlotKind KindOf(std::string_view sceneName) {
  if (sceneName.substr(0, 6) == "Level_") return SlotKind::Level;
  if (DailyChallenge::IsDailySlot(sceneName)) return SlotKind::Daily;
  return SlotKind::Endless;
}
const char* FileNameOf(SlotKind kind) {
  switch (kind) {
    case SlotKind::Level:
      return SaveManager::LEVEL_FILE_NAME;
    case SlotKind::Daily:
      return DailyChallenge::kSaveFileName;
    case SlotKind::Endless:
      break;
  }
  return SaveManager::FILE_NAME;
}
}  // namespace

std::filesystem::path SaveManager::FilePathFor(std::string_view sceneName) {
  return CurrentDataPaths().DataFile(FileNameOf(KindOf(sceneName)));
}

std::filesystem::path SaveManager::FilePath() { return CurrentFile(); }

const std::filesystem::path& SaveManager::CurrentFile() {
  // Made again only when the data folder or the kind of scene changed: the
  // frame that loses a run asks for it, and a path is built on the heap.
  struct Cache {
    std::filesystem::path folder, file;
    SlotKind kind = SlotKind::Endless;
  };
  static Cache c;
  const std::filesystem::path& folder = CurrentDataPaths().data;
  const SlotKind kind = KindOf(CurrentScene());
  if (c.file.empty() || c.kind != kind || c.folder != folder) {
    c.file = FilePathFor(CurrentScene());
    c.folder = folder;
    c.kind = kind;
  }
  return c.file;
}

void SaveManager::EnterScene(std::string sceneName) {
  auto& pending = LastSnapshot();
  if (pending && pending->sceneName && *pending->sceneName != sceneName) {
    if (FilePathFor(*pending->sceneName) != FilePathFor(sceneName)) {
      FlushToDisk();
      FinishWrites();  // the scene being left is written before the next is read
    }
    DropSnapshot();
  }
  CurrentSceneSlot() = std::move(sceneName);
}

std::filesystem::path SaveManager::SetAsidePath() {
  std::filesystem::path p = FilePath();
  p += ".bad";
  return p;
}

void SaveManager::CaptureSnapshot(SaveData data) { LastSnapshot() = std::move(data); }

void SaveManager::ForgetLastWritten() { SaveWriter::Shared().Forget(); }

std::function<void()>& SaveManager::CaptureObserver() {
  static std::function<void()> observer;
  return observer;
}

bool SaveManager::FlushToDisk() {
  const auto& s = LastSnapshot();
  if (!s) return false;
  // A snapshot goes to its own scene's file, whatever scene is playing now.
  const std::filesystem::path path = s->sceneName ? FilePathFor(*s->sceneName) : FilePath();
  if (KeptUnread()) {
    Log::Once(LogLevel::Warning, "save-kept:" + path.string(),
              "[Save] Not saved: " + path.string() + " could not be read and is kept as it is");
    return false;
  }
  // Atomic: a crash or a full disk mid-write leaves the previous file whole,
  // never a truncated one that the next start would have to throw away.
  return SaveWriter::Shared().Hand(path, s->ToJsonText());
}

bool SaveManager::PendingDiffersFromFile() {
  const auto& s = LastSnapshot();
  if (!s || KeptUnread()) return false;
  const std::filesystem::path path = s->sceneName ? FilePathFor(*s->sceneName) : FilePath();
  return !SaveWriter::Shared().Holds(path, s->ToJsonText());
}

void SaveManager::FinishWrites() { SaveWriter::Shared().Flush(); }

std::optional<SaveData> SaveManager::Load() {
  FinishWrites();  // a write still on its way is what the file will hold
  ForgetLastWritten();
  const auto path = FilePath();
  KeptUnreadPath().clear();  // judged afresh on every read
  ReadResult r = Files::ReadAllText(path, kMaxSaveBytes);
  if (r.status.kind == FileErrorKind::NotFound) return std::nullopt;
  if (r.status.kind == FileErrorKind::Io) {
    KeepUnread();
    Log::Warning("[Save] Could not read " + path.string() + ": " + r.status.message +
                 "; the file is kept and a new run starts");
    return std::nullopt;
  }
  std::string why;
  std::optional<SaveData> d;
  if (!r.Ok()) {
    why = r.status.message;
  } else if (!(d = SaveData::FromJsonText(r.text))) {
    why = "not a save file (bad JSON, a wrong type or an absurd size)";
  } else if (d->appVersion != std::string(APP_VERSION)) {
    why = "written by version " + (d->appVersion ? "\"" + *d->appVersion + "\"" : std::string("(none)"));
  } else if (!d->hadGridCells || !d->bank || !d->availableWords) {
    why = "gridCells, bank or availableWords is missing";
  } else if (d->sceneName && *d->sceneName != CurrentScene() && !CurrentScene().empty()) {
    // Another level's run: kept as it is for that level, not rebuilt here.
    Log::Info("[Save] The saved run belongs to " + *d->sceneName + "; it is kept and a new run starts");
    return std::nullopt;
  } else {
    if (!FolderWritable(path.parent_path()))
      Log::Once(LogLevel::Warning, "save-readonly:" + path.parent_path().string(),
                "[Save] The data folder " + path.parent_path().string() +
                    " cannot be written: the run is restored, but moves from now on are not saved, and "
                    "if this run is lost it will come back at the next start");
    return d;  // the file stays until a newer snapshot replaces it or the run is lost
  }
  SetAside(why);
  return std::nullopt;
}

void SaveManager::SetAside(const std::string& why) {
  ForgetLastWritten();
  const auto path = FilePath();
  const auto aside = SetAsidePath();
  const FileStatus moved = Files::MoveAside(path, aside);
  if (moved.Ok()) {
    Log::Warning("[Save] Rejected " + path.string() + " (" + why + "); moved to " +
                 aside.filename().string() + " and a new run starts");
    return;
  }
  // Not deleted either: a file we could not move may still be worth having.
  KeepUnread();
  Log::Warning("[Save] Rejected " + path.string() + " (" + why + ") and could not move it aside (" +
               moved.message + "); it is kept and a new run starts");
}

void SaveManager::Delete() {
  DropSnapshot();
  // No write of this run may land after the file is gone.
  SaveWriter::Shared().Cancel();
  ForgetLastWritten();
  if (KeptUnread() || !Files::Exists(CurrentFile())) return;
  // Said before the file goes, so a log cut short by a kill still tells
  // whether the run ended or was lost by a fault.
  Log::Info("[Save] The run is over; deleting " + FilePath().string());
  const FileStatus status = Files::Delete(FilePath());
  if (!status.Ok())
    Log::Once(LogLevel::Warning, "save-delete:" + status.message,
              "[Save] Could not delete the finished run: " + status.message +
                  "; the next start will bring it back (is the data folder read-only?)");
}

void SaveManager::ResetForTests() {
  LastSnapshot().reset();
  SpareSnapshot() = SaveData();
  CurrentSceneSlot().clear();
  KeptUnreadPath().clear();
  FinishWrites();
  ForgetLastWritten();
}

}  // namespace qs::game
