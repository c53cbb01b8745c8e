#pragma once
// One word card in the card queue's stack: the word's label, a cross shown
// when the word fits nowhere on the board, and the rounded background shapes
// whose corners follow the card's place in the stack. The card is
// interactable exactly while its collider is on; the queue switches it off
// while the card falls or slides.

#include <string>
#include <vector>

#include "engine/core/Collider.h"
#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "game/audio/SfxID.h"

namespace qs {
class TextLabel;
class RoundedRect;
}  // namespace qs

namespace qs::game {

class WordCard : public Component {
 public:
  const char* TypeName() const override { return "WordCard"; }
  void ReadFields(FieldReader& f);

  // --- configuration ---
  Ref<TextLabel> textMesh;
  Ref<GameObject> crossLine;  // holds the cross's line shapes
  std::vector<Ref<RoundedRect>> rectangles;
  float cornerRadiusRect1 = 0.4f;
  float cornerRadiusRect2 = 0.4f;
  float cornerAnimDuration = 0.2f;
  SfxID invalidClickSound = SfxID::LetterPreviewCancel;
  float crossWobbleAngle = 5;
  float crossWobbleDuration = 0.4f;
  int crossWobbleVibrato = 10;

  // --- run-time ---
  std::u16string word;
  Ref<BoxCollider2D> col;

  const std::u16string& Word() const { return word; }
  bool IsInteractable() const;
  bool IsCrossShown() const;
  bool IsBold() const;

  void Init(const std::u16string& w);
  void SetInteractable(bool on);
  void SetBold(bool on);
  void SetCross(bool on);
  void UpdateMyCorners(bool roundTop, bool roundBottom);
  void FadeOut(float duration);
  void PlayInvalidClickFeedback();
  // Draws the word at this multiple of the size it was made with (larger text).
  void ApplyTextScale(float scale);

  // The id of the corner tween of rectangle k ("card_corner_anim_<its
  // instance>"), built once per rectangle: the corners move on every settle
  // of the stack.
  const std::string& CornerTweenId(size_t k) const;

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick() override;

 private:
  float baseFontSize_ = 0;  // the label's size as made
  // Per rectangle: the instance its id was built for, and the id.
  mutable std::vector<std::pair<int, std::string>> cornerIds_;
};

}  // namespace qs::game
