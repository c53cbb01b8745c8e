#pragma once
// The statistics card over the endless menu: runs played, best and average
// score, words, the longest word, tiles, levels won and the daily streaks.
// Any tap closes it.

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "game/ui/MenuCard.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class StatisticsPanel : public MenuCard {
 public:
  const char* TypeName() const override { return "StatisticsPanel"; }
  static StatisticsPanel* Instance();
  void ReadFields(FieldReader& f);

  Ref<TextLabel> linesText;  // default: the label named "Lines" under the content

  // The card's text, a line a figure.
  static std::string Lines();

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Opened() override;
  void WhileOpen(const Input& in) override;

 private:
  // The release of the press that opened the card, if still held, does not close it.
  bool waitForPress_ = false;
  float baseFontSize_ = 0;
};

void RegisterStatisticsPanel();

}  // namespace qs::game
