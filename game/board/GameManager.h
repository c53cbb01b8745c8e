#pragma once
// The board controller: the board model (playable cells, letters and their
// uses, background tiles), the word being drawn, activation of locked tiles
// and the removal of worn-out letters. One per play scene, reached through
// Instance(). Its behaviour is split by concern over several .cpp files:
//   GameManager.cpp            start-up, per-frame input dispatch, queries
//   GameManager_Drawing.cpp    drawing a word and the placement test
//   GameManager_Commit.cpp     writing a word, the placed wave, point popups
//   GameManager_Removal.cpp    letter removal, removal discs, disc hits
//   GameManager_Activation.cpp level-up pause and activation mode

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Grid.h"
#include "engine/core/Math.h"
#include "engine/core/SceneLoader.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "game/audio/SfxID.h"
#include "game/board/CellInfo.h"

namespace qs {
class Camera;
class Tilemap;
}  // namespace qs

namespace qs::game {

class BarManager;
class TileCornerController;
class ActivationIndicator;
class EndlessAchievementController;
struct SaveData;

class GameManager : public Component {
 public:
  static constexpr const char* POPUP_ID = "PopupMove";

  const char* TypeName() const override { return "GameManager"; }
  static GameManager* Instance();
  void ReadFields(FieldReader& f);

  // --- configuration (scene fields; defaults are the construction defaults) ---
  TemplateRef letterTemplate, countTextTemplate, templateToPlace, crossTemplate, popupTemplate,
      flyingTileTemplate, removalDiscTemplate;
  bool endlessMode = true;
  Color gameOverBackgroundColor{0.2f, 0.2f, 0.2f, 1};
  float cameraFadeDuration = 1, letterFadeDuration = 0.5f, indicatorShrinkDuration = 0.25f,
        crossAppearDuration = 0.3f, perIndicatorDelay = 0.1f, crossWobbleAngle = 15, crossWobbleSpeed = 5,
        gameOverPreCrossDelay = 0.5f, gameOverClickEnableDelay = 0.5f;
  SfxID winSound = SfxID::LevelUp;
  float winFadeOutDuration = 0.4f, winWaveStartDelay = 0.1f, winTileVanishDuration = 0.25f,
        winDelayBetweenTiles = 0.08f, winDelayBetweenRows = 0.15f;
  Ease winTileVanishEase = Ease::InBack;
  float popupFlightDur = 0.5f, popupSpawnDelay = 0.05f;
  Ease popupEase = Ease::OutQuad;
  float popupArcOffset = 1;
  bool popupFlipSide = true;
  float popupGrowDur = 0.12f, popupShrinkDur = 0.12f;
  Ease popupGrowEase = Ease::OutBack, popupShrinkEase = Ease::InQuad;
  Color previewColor{1, 1, 1, 1}, previewErrorColor{1, 0, 0, 1};
  Color placedLetterColor{1, 1, 1, 1}, placedCountColor{1, 1, 1, 1};
  Color overlapHighlightColor{1, 0.92156863f, 0.015686275f, 1};
  float letterPulsePeak = 1.2f, letterPulsePeakOvlp = 1.3f, letterPulseTime = 0.1f, letterWaveDelay = 0.05f;
  Ease letterPulseEaseOut = Ease::OutQuad, letterPulseEaseIn = Ease::InQuad;
  float discWaveDelay = 0.05f, discFlightDur = 0.5f;
  Ease discEase = Ease::OutQuad;
  float discGrowDur = 0.12f, discShrinkDur = 0.12f;
  Ease discGrowEase = Ease::OutBack, discShrinkEase = Ease::InQuad;
  float previewZ = -0.1f, placedZ = 0;
  int previewSorting = 100, placedSorting = 0;
  float letterShrinkDur = 0.15f;
  Ease letterShrinkEase = Ease::InQuad;
  float tileGrowDur = 0.2f;
  Ease tileGrowEase = Ease::OutBack;
  float restartShrinkDuration = 0.2f;
  Ease restartShrinkEase = Ease::InBack;

  // --- read-only views ---
  bool IsGameFinished() const { return _isGameFinished; }
  bool IsExternalInputBlocked() const { return _isInputBlockedExternally; }
  const std::map<Cell, CellInfo>& Grid() const { return _grid; }
  const std::set<Cell>& BoardCells() const { return _boardCells; }
  const std::set<Cell>& ExpandedCells() const { return _expandedCells; }
  const std::map<Cell, Ref<TileCornerController>>& BackgroundTiles() const { return _backgroundTiles; }
  BarManager* BarMgr() const;
  bool IsDrawing() const { return _isDrawing; }
  int CurrentPathLength() const { return int(_path.size()); }
  bool IsInActivationMode() const { return _isSelectingExpansion; }
  bool IsLevelUpPause() const { return _isLevelUpPause; }
  bool IsGameOverStateActive() const { return _isGameOverStateActive; }
  const std::optional<std::u16string>& CurrentWord() const { return _currentWord; }
  bool EndlessMode() const { return endlessMode; }
  bool HasShownEndlessWinMessage() const { return _hasShownEndlessWinMessage; }
  void SetHasShownEndlessWinMessage(bool v) { _hasShownEndlessWinMessage = v; }
  const std::vector<Cell>& Path() const { return _path; }
  const std::vector<Ref<GameObject>>& PreviewLetters() const { return _previewLetters; }
  int MismatchCount() const { return _mismatchCnt; }

  // --- board model and queries ---
  void SetExternalInputBlocked(bool isBlocked) { _isInputBlockedExternally = isBlocked; }
  Cell GetMouseCell() const;
  Vec3 CellCenterWS(Cell cell, float z) const;
  bool IsCellAllowed(Cell cell) const { return _boardCells.count(cell) > 0; }
  int CountFreeCells() const;
  int CountUnlockedTiles() const { return int(_boardCells.size()); }
  void ScanBoard();
  void FindBackgroundTiles();

  // --- drawing ---
  // w in any case; nullopt clears the selection.
  void SetCurrentWord(const std::optional<std::u16string>& w);
  void SetCurrentWord(const std::optional<std::string>& w);
  void BeginDraw();
  void ContinueDraw();
  // One edge-neighbour step of a draw; false when the step was refused.
  bool StepDrawTo(Cell cell);
  void EndDraw();
  // Drops a draw in progress (preview gone, cancel sound); nothing without one.
  void CancelDraw();
  // The path is a simple run of adjacent playable cells, one per letter, and
  // every occupied cell holds that letter.
  bool IsPlacementValid(const std::vector<Cell>& path, std::u16string_view word) const;
  void AddPreviewLetter(Cell cell);
  void Backtrack();
  static bool IsAdjacent(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }
  bool CanPlaceWord(std::u16string_view word) const;
  bool CanPlaceWord(std::string_view word) const;
  bool SearchFrom(Cell cell, std::u16string_view word, size_t idx, std::set<Cell>& visited) const;

  // --- commit ---
  int CommitPreviewToGrid(const std::vector<Cell>& placedPath);
  void PlayPlacedWave(const std::vector<Cell>& cells);
  void LaunchPointPopups(const std::vector<Cell>& cells);

  // --- removal and discs ---
  void ShrinkAndRemove(CellInfo* ci, Cell cell, std::function<void()> onDone);
  void SpawnRemovalDisc(Vec3 startWS, std::function<void()> onArrive, float delay);
  std::vector<Cell> GetDiscTargetsPlanned(int discCount);
  void ApplyDotHit(Cell cell);

  // --- level-up pause and activation ---
  void BeginLevelUpPause();
  void EndLevelUpPause();
  void EnterActivationMode(int tilesToSelect);
  void ExitActivationMode();
  bool TryActivateIndicator();
  void HandleIndicatorActivation(ActivationIndicator& ind);
  void UpdateAllTileCorners(bool animate);
  void UpdateAffectedTileCorners(Cell position, bool animateCenter);

  // --- end of run (checks are settled once every tween has finished) ---
  void RequestStateCheck();
  bool HasAnyActivationIndicators() const;
  void NotifyAllTilesUnlockedIfNeeded();
  void PerformDefinitiveCheck();
  void WinGame();
  void LoseGame();
  // Larger text and high contrast to the letters on the board and in the preview.
  void ApplyPlayerOptions();
  bool IsStateCheckPending() const { return bool(_stateCheckRoutine) && IsRunning(_stateCheckRoutine); }
  bool IsAnimatingWin() const { return isAnimatingWin; }
  bool IsAnimatingLose() const { return isAnimatingLose; }
  bool AllowsTapRestart() const { return _allowGameOverTapRestartFallback; }
  // Shuffles in place with the shared random source (the lose wave's order).
  template <class T>
  static void Shuffle(std::vector<T>& list);

  // --- restart ---
  void RestartCurrentScene();
  void RestartCurrentSceneWithBoardShrink();
  void RestartCurrentSceneWithBoardShrink(float shrinkDuration);
  static void AddShrinkTarget(GameObject* candidate, std::vector<GameObject*>& targets,
                              std::set<GameObject*>& uniqueTargets);
  void CaptureRestartTileCornerSnapshot();
  bool ApplyRestartTileCornerSnapshotIfAvailable();
  void AnimateExpandedTileForRestart(TileCornerController& tileController, float duration);
  void CacheActivationIndicatorRestartTemplate();
  void SpawnActivationIndicatorUnderlayForRestart(TileCornerController& tileController);
  void HideBoardElementsInstantly();
  bool IsRestartWithShrinkInProgress() const { return _isRestartWithShrinkInProgress; }
  GameObject* ActivationIndicatorRestartTemplate() const { return _activationIndicatorRestartTemplate.get(); }
  // Tile corners carried over a scene reload: per cell, one radii set per rectangle.
  static std::map<Cell, std::vector<std::array<float, 4>>>& RestartTileCornerSnapshot();
  static bool hasRestartTileCornerSnapshot;

  // --- run snapshot ---
  void CaptureStableSnapshot();
  void FillSnapshot(SaveData& d) const;
  void PrepareSnapshotRoom();
  bool TryRestoreFromSave();
  // A move's consequences have all landed: no tween is playing towards an
  // end (decorative loops and the popups held by a full bar do not count),
  // the first cards are dealt, no tile is still growing.
  bool IsMoveSettled() const;
  // Captures the run and hands it to the save file's writer.
  void CaptureSettledMove();
  // Hands the pending snapshot to the save file's writer.
  void WritePendingRun();
  // Plays a move still under way to its end at once (pause and quit).
  void SettleMoveInFlight();

  // --- lifecycle ---
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void DestroyPreviewLetters();
  // The preview letters, the path and its counts, gone.
  void ClearPath();
  Routine CheckStateWhenSettled();
  Routine RestartCurrentSceneWithBoardShrinkSequence(float duration);
  Routine WinGameSequence();
  Routine LoseGameSequence();
  Routine LoseEndlessImmediateSequence();
  void NotifyMoveCommitted();
  void NotifyLettersRemoved(int count, bool wholeWord);
  static void AddScorePoint();
  void RecolorPreview();
  // The ring of a crossed letter, shown in high contrast.
  void ShowCrossedMark(CellInfo& ci);
  GameObject* CreateLetterObject(char16_t c, Cell cell, float z, int sorting, Color color);
  void PlayUseSound(int newCount);
  void OnLetterUsedTwice(CellInfo& ci);
  void RemoveLetterWithDisc(Cell cell, float discDelay);
  void FinishTileActivation();
  CellInfo& AddPlacedLetter(Cell cell, char16_t c, int overlap);
  Routine DeferredEnterActivationMode();
  void OnTileGrown(Cell cell, Ref<GameObject> tile, bool hadCorners);

  std::map<Cell, CellInfo> _grid;
  float _letterBaseFontSize = 0;  // the letter template's size, before larger text
  // Bumped whenever a letter or a playable cell comes or goes (the placement test caches by it).
  uint64_t _boardVersion = 1;
  struct PlacementCache;
  mutable std::shared_ptr<PlacementCache> placementCache_;
  std::set<Cell> _boardCells;
  std::set<Cell> _expandedCells;
  std::map<Cell, Ref<TileCornerController>> _backgroundTiles;
  std::vector<Cell> _path;
  std::vector<Ref<GameObject>> _previewLetters;
  std::vector<bool> _mismatchFlags;
  std::vector<ActivationIndicator*>
      _indicatorScratch;  // working list of the activation mode, kept for its memory
  std::optional<std::u16string> _currentWord;
  bool _isDrawing = false;
  int _nextLetterIdx = 0;
  int _mismatchCnt = 0;
  Cell _lastCell{0, 0};
  bool _isSelectingExpansion = false;
  int _remainingSelection = 0;
  int _tilesGrowing = 0;  // accepted indicators whose tile has not finished growing
  // A word was placed or a tile unlocked since the run was last written:
  // once it settles, the run is captured and written (LateUpdate).
  bool _moveToCapture = false;
  // A restored run's full bar waits to enter activation mode: the board is
  // not judged before the player has had the tile it was owed.
  bool _activationDeferred = false;
  // Points of a restored run that were on their way to its full bar: they
  // land when its level-up ends, as the held popups would have.
  int _restoredPendingPoints = 0;
  // Popups waiting for a full bar's tile (each carries one point).
  int CountHeldPopups() const;
  void LandRestoredPendingPoints();
  bool _isLevelUpPause = false;
  bool _isGameFinished = false;
  bool _isGameOverStateActive = false;
  bool _isInputBlockedExternally = false;
  bool _allowGameOverTapRestartFallback = false;
  RoutineHandle _stateCheckRoutine;
  bool isAnimatingWin = false, isAnimatingLose = false, hasSpedUp = false;
  bool _hasShownEndlessWinMessage = false;
  bool _isRestartWithShrinkInProgress = false;
  Ref<GameObject> _activationIndicatorRestartTemplate;

  Ref<Camera> mainCamera;
  Ref<Tilemap> boardTilemap;
  Ref<BarManager> barManager;
  Ref<EndlessAchievementController> endlessAchievementController;
};

int SharedRandomBelow(int n);

template <class T>
void GameManager::Shuffle(std::vector<T>& list) {
  size_t n = list.size();
  while (n > 1) {
    const size_t k = size_t(SharedRandomBelow(int(n)));
    --n;
    std::swap(list[n], list[k]);
  }
}

// Letters on the board are upper-case UTF-16 code units, compared as such.
std::u16string ToUpper16(std::u16string_view s);
// The same into out, reusing its memory.
void ToUpper16(std::u16string_view s, std::u16string& out);
std::u16string FromUtf8(std::string_view s);
std::string ToUtf8(std::u16string_view s);
// Appends the UTF-8 form of s to out (a lone surrogate becomes U+FFFD).
void AppendUtf8(std::u16string_view s, std::string& out);

}  // namespace qs::game
