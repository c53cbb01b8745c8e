#pragma once
// A card over the endless menu (statistics, options): an always-active
// object whose child "Content" (a backdrop with a collider that covers the
// menu, the card and what is on it) is shown while the card is open. The
// menu closing under it, or the end screen, closes it; how a tap closes it
// is the card's own rule.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs {
class Input;
}

namespace qs::game {

class MenuCard : public Component {
 public:
  Ref<GameObject> content;  // default: the child named "Content"

  void ReadCommonFields(FieldReader& f);
  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  void Awake() override;
  void Update() override;

 protected:
  // Fills the card as it opens.
  virtual void Opened() {}
  // Each frame while open: the card's own closing rule.
  virtual void WhileOpen(const Input& in) = 0;

 private:
  bool open_ = false;
};

}  // namespace qs::game
