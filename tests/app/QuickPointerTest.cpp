// Pointer events that arrive faster than frames, on the shipped endless scene:
// a finger that presses and moves on before the next frame still starts its
// drag on the cell it pressed.
#include "EndlessPlay.h"

namespace qs::app::test {
namespace {

class QuickPointer : public EndlessPlay {};

TEST_F(QuickPointer, ADragWhoseFirstMoveCameWithThePressStartsOnThePressedCell) {
  Open();
  Wait(2.5f);
  const std::string word = CardWord(0);
  ASSERT_FALSE(word.empty());
  TapCard(0);
  const std::vector<Cell> path = Row(1, word.size());
  Input& in = world().input();
  in.InjectPointerMove(CellPx(path[0]));
  in.InjectPointerDown(CellPx(path[0]));
  in.InjectPointerMove(CellPx(path[1]));  // before the frame that sees the press
  Step(2);
  for (size_t i = 2; i < path.size(); ++i) MoveTo(path[i]);
  Release();
  Wait(0.5f);
  for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(LetterAt(path[i]), word[i]) << "cell " << i;
}

}  // namespace
}  // namespace qs::app::test
