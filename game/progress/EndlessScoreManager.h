#pragma once
// The endless mode's score: the points of this run and the best score ever,
// shown as two labels above the progress bar (with shadow copies, a plate
// behind the best score that widens as the number grows, and an optional
// icon left of it). The best score goes to the settings store the moment it
// is beaten; the first record of a run is celebrated with a sound and a zoom
// pulse, but only when the run started with a stored best to beat. One per
// endless scene, reached through Instance().

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/TextStyle.h"
#include "engine/tween/Tween.h"
#include "game/audio/SfxID.h"

namespace qs {
class RoundedRect;
class TextLabel;
}  // namespace qs

namespace qs::game {

class EndlessScoreManager : public Component {
 public:
  const char* TypeName() const override { return "EndlessScoreManager"; }
  static EndlessScoreManager* Instance();
  void ReadFields(FieldReader& f);

  // --- configuration (scene fields; defaults are the construction defaults) ---
  Vec3 scoreLocalOffset{0, 0.95f, -0.05f};
  Vec3 highScoreLocalOffset{0, 1.55f, -0.05f};
  float scoreFontSize = 10;
  float highScoreFontSize = 4;
  Color scoreColor = Color::White();
  Color highScoreColor = Color::White();
  std::string fontOverride;  // empty: the labels' default font
  std::string highScorePrefix = "* ";
  std::string highScorePrefsKey = "Endless_HighScore";
  Ref<TextLabel> scoreText, scoreShadowText;
  Ref<TextLabel> highScoreText, highScoreShadowText;
  Ref<GameObject> highScoreSymbol;
  Ref<RoundedRect> highScoreBackgroundRect, highScoreBackgroundShadowRect;
  bool keepHiscoreLeftEdgeFixed = false;
  float hiscoreWidthPerExtraChar = 0.22f;
  float hiscoreSymbolGap = 0.04f;
  SfxID recordBreakSound = SfxID::RecordBreak;
  Ref<GameObject> recordBreakZoomTarget;
  float recordBreakZoomScale = 1.2f;
  float recordBreakZoomStepDuration = 0.4f;
  int recordBreakZoomPulses = 3;

  // --- read-only views ---
  int CurrentScore() const { return currentScore; }
  int HighScore() const { return highScore; }
  // Words placed in this run (the best-runs list keeps it beside the score).
  int WordsThisRun() const { return wordsThisRun; }
  bool DidCelebrateRecordThisRun() const { return didCelebrateRecordThisRun; }
  bool CanCelebrateRecordThisRun() const { return canCelebrateRecordThisRun; }
  // The end screen's "new record" reads this; it is the celebration flag on
  // purpose, so a first-ever run (nothing to beat) never counts as a record.
  bool DidBeatHighScoreThisRun() const { return didCelebrateRecordThisRun; }
  GameObject* Anchor() const { return anchor.get(); }
  float BaseHiscoreBgWidth() const { return baseHiscoreBgWidth; }
  int BaseHiscoreCharCount() const { return baseHiscoreCharCount; }
  bool IsResetAnimating() const { return scoreResetTween.IsActive(); }
  bool IsRecordZoomPlaying() const { return recordBreakZoomTween.IsActive(); }

  // --- entry points ---
  // One point per point popup that reaches the bar; amounts of 0 or less are ignored.
  void AddScore(int amount);
  // Counts the shown score down to 0 for a restart; true when it was above 0.
  bool AnimateScoreResetForRestart(float duration);
  // The run's score and record flags from the snapshot (or when the board is hidden).
  void RestoreState(int score, bool didCelebrate, bool canCelebrate, int words = 0);
  void NotifyWordPlaced();

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- internals (public for the board's restart and for tests) ---
  void TrySetupUI();
  void TryAutoAssignSceneRefs();
  void EnsureRecordBreakZoomTarget();
  TextLabel* CreateTextObject(const std::string& objectName, Vec3 localOffset, float fontSize, Color color);
  void RefreshTexts();
  void SetScoreDisplay(int value);
  void CaptureScoreScaleBaseline();
  void PlayRecordBreakFx();
  void PlayRecordBreakZoomFx();
  void CaptureHiscoreLayoutBaseline();
  void RefreshHiscoreBackgroundSize();
  void AlignHiscoreSymbolToText();
  static float GetLocalX(const GameObject& t);
  static void SetLocalX(GameObject& t, float x);
  GameObject* FindTransformByName(std::string_view targetName) const;

 private:
  Sequence BuildScoreScaleSequence(TextLabel& target, Vec3 baseScale, float shrinkDuration,
                                   float growDuration, float settleDuration);
  bool IsRecordPulseOn(const TextLabel& label) const;
  void StopScoreTweens();
  void RestoreScoreScales();

  // --- run-time ---
  int currentScore = 0;
  int wordsThisRun = 0;
  int highScore = 0;
  bool canCelebrateRecordThisRun = false;
  bool didCelebrateRecordThisRun = false;
  Ref<GameObject> anchor;
  float baseHiscoreBgWidth = 0, baseHiscoreBgX = 0, baseHiscoreTextX = 0, baseHiscoreShadowTextX = 0;
  int baseHiscoreCharCount = 1;
  bool hiscoreLayoutCaptured = false;
  Tween scoreResetTween, recordBreakZoomTween;
  Vec3 scoreTextBaseScale{1, 1, 1}, scoreShadowBaseScale{1, 1, 1}, recordBreakZoomBaseScale{1, 1, 1};
  bool scoreScaleCaptured = false, recordBreakZoomScaleCaptured = false;
};

// Registers EndlessScoreManager with the scene loader.
void RegisterEndlessScoreManager();

}  // namespace qs::game
