#pragma once
// The numbered series of level scenes. The levels are the scenes of the
// build list whose file names start with a prefix, numbered 1..N in build
// order. The manager remembers the last played level and the highest
// unlocked one in the settings store, loads levels by number, and in its
// test mode unlocks every level and writes nothing. One live instance, kept
// across scene loads; a later copy removes its whole object.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"

namespace qs::game {

class LevelManager : public Component {
 public:
  static constexpr const char* LastPlayedLevelPrefsKey = "Game_LastPlayedLevel";
  static constexpr const char* HighestLevelPrefsKey = "Game_HighestLevelUnlocked";

  const char* TypeName() const override { return "LevelManager"; }
  void ReadFields(FieldReader& f);
  static LevelManager* Instance();

  // --- scene settings ---
  std::string levelScenePrefix = "Level_";
  // Test mode: every level unlocked, no progress saved.
  bool uruchomWTrybieTestowym = false;

  // --- queries ---
  int HighestLevelUnlocked() const { return highestLevelUnlocked_; }
  bool IsProgressionLockingEnabled() const { return !uruchomWTrybieTestowym; }
  int CurrentLevelNumber() const;
  int TotalLevelCount() const { return int(levelBuildIndices_.size()); }
  const std::vector<int>& LevelBuildIndices() const { return levelBuildIndices_; }
  int CurrentLevelListIndex() const { return currentLevelListIndex_; }
  // Level number (1-based) of a build index, or -1 for a scene that is not a level.
  int GetLevelNumberFromBuildIndex(int buildIndex) const;
  // The scene name of a level number: the prefix and at least two digits.
  static std::string LevelSceneName(const std::string& prefix, int levelNumber);

  // The level that follows a win of the current one: the next level; after
  // the last, level 1 once every level is open, else the first locked level.
  // Fixed once the win is recorded.
  int NextLevelNumber() const;
  // The current level is won: unlocks and remembers the level that follows
  // (a restart of the game goes on there) and drops the level's saved run.
  void RecordLevelWon();
  bool IsWinRecorded() const { return wonNextLevel_ > 0; }

  // --- loads ---
  void LoadNextLevel();
  // The current level again from a fresh board: its saved run is dropped
  // when the fade has covered the screen (through the fader when there is one).
  void RestartCurrentLevel();
  void LoadSpecificLevel(int levelNumber);  // no lock applied here: callers check it
  void ReloadCurrentLevel();
  void LoadLevelByIndex(int listIndex);
  void UnlockNextLevel(int nextLevelNumber);
  // Forgets the saved progress (a developer's action).
  void ResetLevelProgress();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PopulateLevelListFromBuildSettings();
  void LoadProgress();
  void OnSceneLoaded();
  void StartFromLoader();
  bool IsLevelScene(const std::string& sceneName) const;
  bool IsInstance() const;

  std::vector<int> levelBuildIndices_;
  int currentLevelListIndex_ = 0;
  int highestLevelUnlocked_ = 1;
  int wonNextLevel_ = 0;  // the level after the recorded win, 0 before a win
  int sceneLoadedToken_ = 0;
};

}  // namespace qs::game
