// Pointer events that arrive faster than frames, on the shipped endless scene:
// a finger that presses and moves on before the next frame still starts its
// drag on the cell it pressed, and a flick whose samples land cells apart
// still writes the whole word.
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

TEST_F(QuickPointer, AFlickWhoseSamplesLandTwoCellsApartPlacesTheWord) {
  // A four-letter word across a row of four, seen only at every other cell.
  for (uint32_t seed : {7u, 3u, 11u, 29u, 5u, 13u}) {
    Open(seed);
    Wait(2.5f);
    int card = -1;
    for (int i = 0; i < int(cards().Cards().size()) && card < 0; ++i)
      if (CardWord(i).size() == 4) card = i;
    if (card < 0) continue;
    const std::string word = CardWord(card);
    TapCard(card);
    const std::vector<Cell> path = Row(1, 4);
    Press(path[0]);
    MoveTo(path[2]);
    MoveTo(path[3]);
    Release();
    Wait(0.5f);
    for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(LetterAt(path[i]), word[i]) << "cell " << i;
    return;
  }
  FAIL() << "no seed dealt a four-letter card";
}

}  // namespace
}  // namespace qs::app::test
