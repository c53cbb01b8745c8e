#pragma once
// The menu's local high-score table: the device's ten best endless runs
// (score, words, date), shown over the menu when the menu's "High scores"
// has no game-services board to open. A tap anywhere on it closes it; its
// collider sits in front of the menu buttons, so that tap reaches nothing
// else. The panel builds its own card and labels when it wakes.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/TextStyle.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class HighScoresPanel : public Component {
 public:
  const char* TypeName() const override { return "HighScoresPanel"; }
  static HighScoresPanel* Instance();
  void ReadFields(FieldReader& f);

  // --- scene settings ---
  float width = 6.6f, height = 7.4f, cornerRadius = 0.3f;
  Color panelColor{0.2274510f, 0.2901961f, 0.4313726f, 1};  // the menu buttons' face
  Color textColor{0.9490196f, 0.9568627f, 0.9803922f, 1};
  float titleFontSize = 0.5f, rowFontSize = 0.3f;
  int sortingOrder = 30;  // over the menu buttons (10 to 12)
  std::string titleText = "High scores";
  std::string emptyText = "No runs yet";
  std::string hintText = "Tap to close";

  // The menu's "High scores": the platform's board when there is one, else this panel.
  static void OpenBoardOrPanel();
  void Show();
  void Hide();
  bool IsShown() const { return shown_; }
  // The row texts shown last, best first (for tests).
  std::vector<std::string> RowTexts() const;

  void Awake() override;
  void Update() override;
  void OnPointerClick() override;
  void OnDestroy() override;

 private:
  TextLabel* AddLabel(const std::string& name, Vec3 at, float size, bool bold, HAlign align = HAlign::Center);
  // Each row in columns, each right-aligned so that the figures line up:
  // rank, points, words, date.
  static constexpr int kColumns = 4;
  Ref<GameObject> card_;
  std::vector<std::array<Ref<TextLabel>, kColumns>> rows_;
  Ref<TextLabel> empty_;
  bool shown_ = false;
};

void RegisterHighScoresPanel();

}  // namespace qs::game
