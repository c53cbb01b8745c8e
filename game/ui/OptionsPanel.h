#pragma once
// The options card over the endless menu: the high contrast, reduced motion
// and larger text switches, in front of its backdrop. A tap that goes down
// and comes up on the backdrop, outside the card, closes it.

#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "game/ui/MenuCard.h"

namespace qs::game {

class OptionsPanel : public MenuCard {
 public:
  const char* TypeName() const override { return "OptionsPanel"; }
  static OptionsPanel* Instance();
  void ReadFields(FieldReader& f);

  Ref<GameObject> backdrop;  // default: the object named "Backdrop" under the content

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Opened() override { pressedOnBackdrop_ = false; }
  void WhileOpen(const Input& in) override;

 private:
  bool pressedOnBackdrop_ = false;
};

void RegisterOptionsPanel();

}  // namespace qs::game
