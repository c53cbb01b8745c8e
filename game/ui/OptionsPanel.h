#pragma once
// The options card over the endless menu: the high contrast, reduced motion
// and larger text switches. Like the statistics card it shows its child
// "Content" (a backdrop whose collider covers the menu, the card, the
// switches in front of it) while open; a tap on the backdrop, outside the
// card, closes it, and so does the menu closing under it.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs::game {

class OptionsPanel : public Component {
 public:
  const char* TypeName() const override { return "OptionsPanel"; }
  static OptionsPanel* Instance();
  void ReadFields(FieldReader& f);

  Ref<GameObject> content;   // default: the child named "Content"
  Ref<GameObject> backdrop;  // default: the object named "Backdrop" under it

  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool open_ = false;
  bool pressedOnBackdrop_ = false;
};

void RegisterOptionsPanel();

}  // namespace qs::game
