#include "game/save/SaveManager.h"

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"

namespace qs::game {

std::optional<SaveData>& SaveManager::LastSnapshot() {
  static std::optional<SaveData> s;
  return s;
}

std::filesystem::path SaveManager::FilePath() { return CurrentDataPaths().DataFile(FILE_NAME); }

void SaveManager::CaptureSnapshot(SaveData data) { LastSnapshot() = std::move(data); }

void SaveManager::FlushToDisk() {
  const auto& s = LastSnapshot();
  if (!s) return;
  // Atomic: a crash or a full disk mid-write leaves the previous file whole,
  // never a truncated one that the next start would have to throw away.
  if (!CurrentDataPaths().EnsureDataFolder().Ok()) return;
  (void)Files::WriteAllTextAtomic(FilePath(), s->ToJsonText());
}

std::optional<SaveData> SaveManager::Load() {
  const auto path = FilePath();
  if (!Files::Exists(path)) return std::nullopt;
  ReadResult r = Files::ReadAllText(path, std::size_t(32) << 20);
  std::optional<SaveData> d = r.Ok() ? SaveData::FromJsonText(r.text) : std::nullopt;
  if (d && d->appVersion == std::string(APP_VERSION) && d->hadGridCells && d->bank && d->availableWords)
    return d;
  Delete();
  return std::nullopt;
}

void SaveManager::Delete() {
  LastSnapshot().reset();
  (void)Files::Delete(FilePath());
}

}  // namespace qs::game
