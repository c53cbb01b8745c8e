#pragma once
// The endless menu's "Daily" button: plays today's daily board, or, while
// the daily is on, goes back to the endless run. Either way the run being
// left is written to its own slot first, so neither is lost.

#include <string>

#include "engine/core/FieldReader.h"
#include "game/ui/EndlessMenuButtons.h"

namespace qs::game {

class DailyMenuButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "DailyMenuButton"; }
  void ReadFields(FieldReader& f);
  std::string dailyText = "Daily";
  std::string endlessText = "Endless run";

  bool CanPress() const override;
  void Start() override;

 protected:
  void RunAction() override;
};

void RegisterDailyComponents();

}  // namespace qs::game
