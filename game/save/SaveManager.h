#pragma once
// Holds the pending run snapshot and is the only reader and writer of the
// save file. The snapshot lives across scene loads; the file is written only
// when the app goes to the background or quits mid-run.

#include <filesystem>
#include <optional>

#include "game/save/SaveData.h"

namespace qs::game {

class SaveManager {
 public:
  static constexpr const char* FILE_NAME = "save.json";
  // The version text a snapshot carries; a file of another version is never restored.
  static constexpr const char* APP_VERSION = "0.1.0";

  static std::filesystem::path FilePath();
  static bool HasPendingSnapshot() { return LastSnapshot().has_value(); }
  static const std::optional<SaveData>& PendingSnapshot() { return LastSnapshot(); }

  static void CaptureSnapshot(SaveData data);
  // Writes the pending snapshot; a failure leaves the older file in place.
  static void FlushToDisk();
  // The file's snapshot, or nullopt; a bad or foreign file is deleted.
  static std::optional<SaveData> Load();
  static void Delete();
  static void ClearSnapshot() { LastSnapshot().reset(); }

 private:
  static std::optional<SaveData>& LastSnapshot();
};

}  // namespace qs::game
