#pragma once
// Holds the pending run snapshot and is the only reader and writer of the
// save file. The snapshot lives across scene loads; the file is written (on
// the writer's thread, SaveWriter) after every settled move and when the app
// goes to the background or quits mid-run (a signal that ends the process
// counts as a quit), and deleted only when the run is lost or restarted, so
// no exit, clean or not, leaves the player without a run.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/save/SaveData.h"

namespace qs::game {

class SaveManager {
 public:
  static constexpr const char* FILE_NAME = "save.json";
  // The version text a snapshot carries; a file of another version is never restored.
  static constexpr const char* APP_VERSION = "0.1.0";

  // The level scenes keep their run in a file of their own, so a level played
  // in between never writes over the endless run (and the other way round).
  static constexpr const char* LEVEL_FILE_NAME = "save_level.json";

  // The save file of the scene now playing (see EnterScene).
  static std::filesystem::path FilePath();
  static std::filesystem::path FilePathFor(std::string_view sceneName);
  // FilePath(), kept between calls.
  static const std::filesystem::path& CurrentFile();
  // A play scene starts: its file is the one read, deleted and reported. A
  // pending snapshot of another scene is written to that scene's file first
  // when the two files differ (so leaving the endless board for a level keeps
  // the endless run), then dropped: it must never be written as this scene's run.
  static void EnterScene(std::string sceneName);
  static const std::string& CurrentScene();
  // Where a rejected file goes ("save.json.bad"; the last one is kept).
  static std::filesystem::path SetAsidePath();
  static bool HasPendingSnapshot() { return LastSnapshot().has_value(); }
  static const std::optional<SaveData>& PendingSnapshot() { return LastSnapshot(); }

  static void CaptureSnapshot(SaveData data);
  // The pending snapshot for the caller to fill in place, made pending if
  // there was none. Its fields hold the last capture (or defaults): the caller
  // sets every one. The memory of the last snapshot, even one dropped since,
  // is reused, so a capture on every settled board takes none.
  static SaveData& SnapshotToFill();
  // The snapshot whose memory the next capture fills: the pending one, or
  // the kept memory of the last (for making room ahead of the first capture;
  // what it holds is not pending).
  static SaveData& SnapshotRoom() { return LastSnapshot() ? *LastSnapshot() : SpareSnapshot(); }
  // Hands the pending snapshot to the writer thread, which replaces the file
  // atomically; a failure leaves the older file in place. A snapshot the file
  // already holds (the same text for the same file) is not written again.
  // Returns whether a new text went to the writer.
  static bool FlushToDisk();
  // Whether FlushToDisk would hand a new text to the writer now.
  static bool PendingDiffersFromFile();
  // Waits until every write handed over is on disk (a quit, a test's look).
  static void FinishWrites();
  // Called after each move's snapshot went to the writer (a tool's hook:
  // --dump-captures); empty for none.
  static std::function<void()>& CaptureObserver();
  // The file's snapshot, or nullopt. The file itself stays where it is: it
  // is the run's only copy until a newer snapshot replaces it. A bad or
  // foreign file is moved to SetAsidePath(); one that cannot be read at all
  // is left alone and never written over or deleted by this process. Each
  // case logs one line.
  static std::optional<SaveData> Load();
  // Drops the pending snapshot and deletes the file (a lost or restarted run).
  static void Delete();
  static void ClearSnapshot() { DropSnapshot(); }
  // Forgets the pending snapshot and any file kept unread (tests only).
  static void ResetForTests();

 private:
  static void SetAside(const std::string& why);
  static std::optional<SaveData>& LastSnapshot();
  // No snapshot pending any more; its memory is kept for the next one.
  static void DropSnapshot();
  static SaveData& SpareSnapshot();
  static std::string& CurrentSceneSlot();
  // The file may have changed behind the writer (deleted, moved aside, read
  // anew): the next snapshot is written even if the writer wrote it before.
  static void ForgetLastWritten();
};

}  // namespace qs::game
