#pragma once
// What the daily board shows beside the endless interface:
//  - DailyBanner: a line over the board naming the day, and saying so when
//    the run is a replay that does not count;
//  - DailyResult: on the end screen, the day's result, the best daily and
//    the streak, with a button that copies a short result text.
// Each shows only while the daily is on; on the endless run they are hidden.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "game/ui/EndlessMenuButtons.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class DailyBanner : public Component {
 public:
  const char* TypeName() const override { return "DailyBanner"; }
  void Start() override;
  // "Daily 2027-01-04", with a second line "replay, not scored" when it does not count
  static std::string Text();
};

class DailyResult : public Component {
 public:
  const char* TypeName() const override { return "DailyResult"; }
  // Its children ("Info" label, "CopyResultButton") show with the end screen.
  void Start() override;
  void Update() override;
  static std::string InfoText();

 private:
  void Show(bool on);
  bool shown_ = false;
};

class CopyResultButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "CopyResultButton"; }
  void ReadFields(FieldReader& f);
  std::string copiedText = "Copied!";
  std::string failedText = "Could not copy";
  bool CanPress() const override;

 protected:
  void RunAction() override;
};

void RegisterDailyHud();

}  // namespace qs::game
