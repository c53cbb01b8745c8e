#pragma once
// The statistics card over the endless menu: runs played, best and average
// score, words, the longest word, tiles, levels won and the daily streaks.
// It sits on an always-active object; its child "Content" (backdrop with a
// collider that covers the menu, the card and its labels) is shown while it
// is open. Any tap closes it, and so does the menu closing under it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class StatisticsPanel : public Component {
 public:
  const char* TypeName() const override { return "StatisticsPanel"; }
  static StatisticsPanel* Instance();
  void ReadFields(FieldReader& f);

  Ref<GameObject> content;   // default: the child named "Content"
  Ref<TextLabel> linesText;  // default: the label named "Lines" under it

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // The card's text, a line a figure.
  static std::string Lines();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool open_ = false;
  // The release of the press that opened the card, if still held, does not close it.
  bool waitForPress_ = false;
  float baseFontSize_ = 0;
};

void RegisterStatisticsPanel();

}  // namespace qs::game
