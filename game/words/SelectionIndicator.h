#pragma once
// The selection marker: a few triangle shapes that pop in where the selected
// card stands and shrink away when the card is used. It is placed once per
// call and does not follow the card afterwards.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace qs::game {

class WordCard;

class SelectIndicatorController : public Component {
 public:
  const char* TypeName() const override { return "SelectIndicatorController"; }
  static SelectIndicatorController* Instance();
  void ReadFields(FieldReader& f);

  float tweenTime = 0.15f;
  Ease easeIn = Ease::OutQuad;
  Ease easeOut = Ease::InQuad;
  std::vector<Ref<GameObject>> tris;  // the triangles' objects, found at creation

  void ShowAt(WordCard* card);
  void Hide();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qs::game
