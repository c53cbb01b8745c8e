#pragma once
// A counter of spare cards, drawn as a small pile of up to three card images
// over a shadow card with the count on top. A click on it toggles the board's
// tile activation with the spare count as the number of tiles to pick.

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoader.h"
#include "engine/tween/Tween.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class CardStack : public Component {
 public:
  static constexpr const char* PULSE_ID = "StackPulse";

  const char* TypeName() const override { return "CardStack"; }
  void ReadFields(FieldReader& f);

  // --- configuration ---
  TemplateRef cardLookTemplate;
  Ref<TextLabel> counterText;
  Color topCardColor{0, 0, 0, 0};
  Color middleCardColor{0, 0, 0, 0};
  Color thirdCardColor{0, 0, 0, 0};
  Color shadowCardColor{0, 0, 0, 0};
  Vec3 cardOffsetStep{-0.1f, 0.1f, -0.1f};
  Vec3 topTextOffset{0, 0.25f, -0.3f};
  float tweenTime = 0.25f;

  // --- run-time ---
  int availableCards = 0;
  std::array<Ref<GameObject>, 4> visual;  // 0: the shadow card, 1..3: the pile levels
  Tween pulseTween;

  int CardCount() const { return availableCards; }
  void AddCard();
  bool TryConsumeOne();
  void RefreshVisuals();
  std::optional<Vec3> GetTopCardWorldPos() const;
  void StartPulse();
  void StopPulse();

  void Start() override;
  void OnPointerClick() override;

 private:
  void EnsureCard(int idx, Color col, Vec3 targetPos);
  void DestroyCard(int idx);
};

}  // namespace qs::game
