#pragma once
// The card queue: the vertical stack of word cards the player picks from,
// bottom card first. It deals the start wave, adds a card whenever a removal
// disc reaches the stack, selects cards (setting the board's current word),
// removes the used card after a commit, crosses out cards whose word fits
// nowhere, and, when a card is due on a full stack, shakes the stack and
// throws a disc back at the board (the overflow bounce).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Grid.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoader.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace qs::game {

class WordCard;
class GameManager;

class WordSelector : public Component {
 public:
  static constexpr const char* SHAKE_ID = "StackShake";

  const char* TypeName() const override { return "WordSelector"; }
  static WordSelector* Instance();
  void ReadFields(FieldReader& f);

  // --- configuration ---
  float startWaveDelay = 0.15f;
  TemplateRef wordCardTemplate;
  float groundY = -2;
  float verticalStep = 1;
  float fallDur = 0.5f;
  Ease fallEase = Ease::Linear;
  float cardZoomOutDur = 0.2f;
  Ease cardZoomOutEase = Ease::InQuad;
  float cardZoomDur = 0.3f;
  Ease cardZoomEase = Ease::OutBack;
  float minSpawnRotation = 5;
  float maxSpawnRotation = 20;
  int startingWordCount = 5;
  int maxActiveWords = 6;
  float shakeDur = 0.35f;
  Vec2 shakeStrength{0.4f, 0.4f};
  int shakeVibrato = 20;

  // --- cards ---
  void AddNextWord();
  void SpawnCardWithWord(const std::u16string& word, bool skipAnimation);
  std::u16string PickUniqueWord();
  void OnCardClicked(WordCard* card);
  void RefreshCardStates();
  void RemoveSelectedCard();
  int CountPlaceable() const;
  void LaunchOverflowWave(int discCount);
  void UpdateAllCardCorners();
  void FadeOutAllUIElements(float duration);

  // --- the stack ---
  Vec3 GetSpawnPointWS() const;
  void FindHighestSpawnPoint();
  // Local position of slot i (0 at the bottom) under the spawn root.
  Vec3 SlotLocalPosition(int i) const { return {0, groundY + verticalStep * float(i), 0}; }
  GameObject* SpawnRoot() const { return spawnRoot.get(); }
  GameObject* CardSpawnPoint() const { return cardSpawnPoint.get(); }
  // The cards, bottom first (cards already freed are skipped).
  std::vector<WordCard*> Cards() const;
  WordCard* SelectedCard() const;
  int ActiveCardCount() const { return int(_cards.size()); }
  bool AlternateRotation() const { return alternateRotation; }

  // --- run snapshot ---
  std::vector<std::u16string> GetCardWords() const;
  // The same into out, reusing its memory and that of its words.
  void GetCardWords(std::vector<std::u16string>& out) const;
  // keepEmptyHand: an empty list means no cards (a run saved with its cards
  // all played); otherwise an empty list gets the start wave.
  void PrepareRestore(const std::vector<std::u16string>& words, bool altRotation, bool keepEmptyHand = false);
  bool HasRestorePending() const { return _hasSaveToRestore; }
  // The first cards of the run are on their way (they wait out a screen transition).
  bool StartWaveBegun() const { return startWaveBegun_; }
  // Every card of the start wave (or of a restored run) has been dealt.
  bool StartWaveDone() const { return startWaveDone_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine StartOfRun();
  Routine StartWave();
  WordCard* CreateCard(const std::u16string& word, bool animated);
  void AnimateIntoSlot(WordCard& card, int slot);
  void OnCardSettled();
  void RequestBoardCheck();
  void FindHighestSpawnPoint(const GameObject* exclude);
  void DiscLanded(std::optional<Cell> cell);
  std::vector<Cell> PlanDiscTargets(GameManager& gm, int discCount);

  // A bounce disc on its way to a letter: its hit is already spoken for.
  struct PendingHit {
    Cell cell;
    Ref<GameObject> disc;
  };
  std::vector<PendingHit> _pendingHits;

  std::vector<Ref<WordCard>> _cards;
  Ref<WordCard> _selectedCard;
  bool alternateRotation = false;
  bool _hasSaveToRestore = false;
  bool _keepEmptyHand = false;
  bool startWaveBegun_ = false;
  bool startWaveDone_ = false;
  std::optional<std::vector<std::u16string>> _restoredCardWords;
  Ref<GameObject> spawnRoot;
  Ref<GameObject> cardSpawnPoint;
};

// Registers WordSelector, WordCard, CardStack, SelectIndicatorController and
// ButtonHolder with the scene loader.
void RegisterCardComponents();

}  // namespace qs::game
