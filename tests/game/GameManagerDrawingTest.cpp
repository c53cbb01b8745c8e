#include <random>

#include "BoardFixture.h"

namespace qs::game::test {
namespace {

class Drawing : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    BuildBoard({"####.", "####.", "####.", "....#"});
  }
};

TEST_F(Drawing, PressOffTheBoardOrWithoutAWordStartsNothing) {
  Press({4, 3});  // outside the grid's tiles
  EXPECT_FALSE(gm->IsDrawing()) << "no word selected";
  gm->SetCurrentWord(std::optional<std::string>("cat"));
  Press({4, 3});
  EXPECT_FALSE(gm->IsDrawing()) << "not a playable cell";
  Release();
  Press({0, 3});
  EXPECT_TRUE(gm->IsDrawing());
  EXPECT_EQ(PreviewText(), "C");
}

TEST_F(Drawing, NoDiagonalsAndNoBends) {
  gm->SetCurrentWord(std::optional<std::string>("word"));
  Press({0, 1});
  MoveTo({1, 2});  // diagonal
  EXPECT_EQ(gm->CurrentPathLength(), 1);
  MoveTo({2, 2});  // a bend: could have gone either way round
  EXPECT_EQ(gm->CurrentPathLength(), 1);
  MoveTo({1, 1});
  MoveTo({1, 2});
  EXPECT_EQ(PreviewText(), "WOR");
  EXPECT_EQ(gm->Path(), (std::vector<Cell>{{0, 1}, {1, 1}, {1, 2}}));
}

// Pointer samples that land several cells apart along a row or a column (a
// flick, a slow frame): the cells in between are taken one by one by the rules
// of a slow drag. The board's playable cells are x 0..3 in rows 1..3, and (4, 0).
TEST_F(Drawing, ASampleFarAlongARowOrColumnFillsInTheCellsBetween) {
  struct Case {
    const char* what;
    const char* word;
    std::vector<Cell> samples;  // the press, then one move per frame
    std::vector<Cell> path;
  };
  const std::vector<Case> cases{
      {"two cells apart", "word", {{0, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"a whole row at once", "word", {{0, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"down a column", "cat", {{2, 3}, {2, 1}}, {{2, 3}, {2, 2}, {2, 1}}},
      {"stops where the word ends", "ab", {{0, 1}, {3, 1}}, {{0, 1}, {1, 1}}},
      {"stops at a cell off the board", "words", {{3, 3}, {3, 1}, {3, -1}}, {{3, 3}, {3, 2}, {3, 1}}},
      {"stops at a cell already in the path",
       "words",
       {{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, -1}},
       {{0, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"back over two cells takes two letters back",
       "words",
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}},
       {{0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->SetCurrentWord(std::optional<std::string>(c.word));
    Press(c.samples.front());
    for (size_t i = 1; i < c.samples.size(); ++i) MoveTo(c.samples[i]);
    EXPECT_EQ(gm->Path(), c.path);
    EXPECT_EQ(int(PreviewText().size()), int(c.path.size()));
    Release();
  }
}

TEST_F(Drawing, BacktrackOnlyOntoTheSecondToLastCell) {
  gm->SetCurrentWord(std::optional<std::string>("words"));
  Press({0, 1});
  MoveTo({1, 1});
  MoveTo({1, 2});
  MoveTo({0, 2});
  EXPECT_EQ(PreviewText(), "WORD");
  MoveTo({0, 1});  // in the path but not the second-to-last: nothing
  EXPECT_EQ(PreviewText(), "WORD");
  MoveTo({0, 2});
  MoveTo({1, 2});  // second-to-last of W O R D -> takes D back
  EXPECT_EQ(PreviewText(), "WOR");
  MoveTo({1, 1});
  EXPECT_EQ(PreviewText(), "WO");
}

TEST_F(Drawing, AFullPathIgnoresFurtherCells) {
  gm->SetCurrentWord(std::optional<std::string>("ab"));
  Press({0, 1});
  MoveTo({1, 1});
  MoveTo({2, 1});
  EXPECT_EQ(PreviewText(), "AB");
}

TEST_F(Drawing, MismatchTurnsTheWholePreviewRedAndBacktrackingClearsIt) {
  Place("cat", {{0, 1}, {1, 1}, {2, 1}});
  gm->SetCurrentWord(std::optional<std::string>("dog"));
  Press({0, 2});
  MoveTo({0, 1});  // holds C: mismatch
  EXPECT_EQ(gm->MismatchCount(), 1);
  for (auto& p : gm->PreviewLetters()) EXPECT_EQ(LetterColor(*p.get()), gm->previewErrorColor);
  MoveTo({0, 2});
  EXPECT_EQ(gm->MismatchCount(), 0);
  for (auto& p : gm->PreviewLetters()) EXPECT_EQ(LetterColor(*p.get()), gm->previewColor);
}

TEST_F(Drawing, APressOnADifferentLetterStartsRed) {
  Place("cat", {{0, 1}, {1, 1}, {2, 1}});
  gm->SetCurrentWord(std::optional<std::string>("dog"));
  Press({1, 1});
  ASSERT_EQ(gm->PreviewLetters().size(), 1u);
  EXPECT_EQ(LetterColor(*gm->PreviewLetters()[0].get()), gm->previewErrorColor);
}

TEST_F(Drawing, ReleaseCommitsOnlyACompleteCleanPath) {
  struct Case {
    const char* name;
    std::vector<Cell> path;
    bool commits;
  };
  // "cat" already on row 1; the word drawn is "cab".
  for (const Case& c :
       {Case{"short", {{0, 3}, {1, 3}}, false}, Case{"mismatch", {{0, 1}, {1, 1}, {2, 1}}, false},
        Case{"clean over empties", {{0, 3}, {1, 3}, {2, 3}}, true},
        Case{"clean with overlaps", {{0, 1}, {1, 1}, {1, 2}}, true}}) {
    TearDownBoard();
    SetUp();  // the same 4-row board again
    Place("cat", {{0, 1}, {1, 1}, {2, 1}});
    gm->SetCurrentWord(std::optional<std::string>("cab"));
    Drag(c.path);
    Step(60);
    EXPECT_EQ(!gm->CurrentWord().has_value(), c.commits) << c.name;
    EXPECT_TRUE(gm->PreviewLetters().empty()) << c.name;
    EXPECT_EQ(LetterAt(c.path.back()) == 'B', c.commits) << c.name;
  }
}

TEST_F(Drawing, UseCountsColourAndRemoveLetters) {
  Place("cat", {{0, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(OverlapAt({1, 1}), 1);
  Place("spa", {{1, 3}, {1, 2}, {1, 1}});  // crosses the A once
  EXPECT_EQ(OverlapAt({1, 1}), 2);
  EXPECT_EQ(gm->Grid().at({1, 1}).letterLabel->GetColor(), gm->overlapHighlightColor);
  EXPECT_EQ(gm->Grid().at({0, 1}).letterLabel->GetColor(), gm->placedLetterColor);
  Place("ran", {{1, 3}, {1, 1}, {0, 3}});  // not adjacent: no commit
  EXPECT_EQ(OverlapAt({1, 1}), 2);
  Place("cat", {{0, 1}, {1, 1}, {2, 1}});  // third use of A, second of C and T
  EXPECT_EQ(LetterAt({1, 1}), '.') << "the third use removes the letter once it has shrunk";
  EXPECT_EQ(OverlapAt({0, 1}), 2);
  EXPECT_EQ(OverlapAt({2, 1}), 2);
}

// --- the placement test ---

bool ReferenceCanPlace(const GameManager& gm, const std::u16string& w) {
  for (const Cell& c : gm.BoardCells()) {
    std::set<Cell> visited;
    if (gm.SearchFrom(c, w, 0, visited)) return true;
  }
  return false;
}

TEST_F(Drawing, PlacementTestEdgeCases) {
  EXPECT_FALSE(gm->CanPlaceWord(std::string_view("abcdefghijklmnop"))) << "longer than the board";
  Place("cat", {{0, 1}, {1, 1}, {2, 1}});
  EXPECT_TRUE(gm->CanPlaceWord(std::string_view("CAT"))) << "exactly over placed letters";
  EXPECT_TRUE(gm->CanPlaceWord(std::string_view("cat"))) << "case does not matter";
  EXPECT_TRUE(gm->CanPlaceWord(std::string_view("tac")));
}

TEST_F(Drawing, PlacementTestNeverUsesACellTwice) {
  TearDownBoard();
  BoardTest::SetUp();
  BuildBoard({"##"});
  ASSERT_EQ(gm->BoardCells().size(), 2u);
  EXPECT_TRUE(gm->CanPlaceWord(std::string_view("aa")));
  EXPECT_FALSE(gm->CanPlaceWord(std::string_view("aaa")));
}

TEST_F(Drawing, FastPlacementTestMatchesTheSearchOnRandomBoards) {
  std::mt19937 rng(1234);
  int placeable = 0;
  const char16_t letters[] = u"ABCDE";
  for (int round = 0; round < 300; ++round) {
    TearDownBoard();
    BoardTest::SetUp();
    // A random 5 x 5 board with holes.
    std::vector<std::string> rows(5, std::string(5, '.'));
    for (auto& r : rows)
      for (auto& ch : r) ch = (rng() % 5) ? '#' : '.';
    BuildBoard(rows);
    // Random letters on half the cells, written straight through the game's commit path.
    for (const Cell& c : std::vector<Cell>(gm->BoardCells().begin(), gm->BoardCells().end())) {
      if (rng() % 3 == 0) continue;
      gm->SetCurrentWord(std::optional<std::u16string>(std::u16string(1, letters[rng() % 4])));
      Press(c);
      Release();
    }
    Step(30);
    for (int k = 0; k < 12; ++k) {
      std::u16string w;
      const int len = 3 + int(rng() % 6);
      for (int i = 0; i < len; ++i) w.push_back(letters[rng() % 5]);
      const bool fits = ReferenceCanPlace(*gm, w);
      placeable += fits ? 1 : 0;
      ASSERT_EQ(gm->CanPlaceWord(w), fits) << "round " << round << " word " << ToUtf8(w);
    }
  }
  // Both answers must occur often, or the comparison proves little.
  EXPECT_GT(placeable, 360);
  EXPECT_LT(placeable, 3240);
}

TEST_F(Drawing, ACommitRefusesAPathWhoseCellsNoLongerHoldTheWord) {
  gm->SetCurrentWord(std::optional<std::string>("cat"));
  Press({0, 1});
  MoveTo({1, 1});
  MoveTo({2, 1});
  ASSERT_EQ(gm->CurrentPathLength(), 3);
  // The board changes under the held draw: another letter lands on its middle cell.
  gm->CommitPreviewToGrid({{1, 1}});
  ASSERT_EQ(LetterAt({1, 1}), 'C');
  LogCapture log;
  Release();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "GameManager: refused to place \"CAT\": its path does not match the board"));
  EXPECT_EQ(LetterAt({0, 1}), '.');
  EXPECT_EQ(LetterAt({1, 1}), 'C');
  EXPECT_EQ(LetterAt({2, 1}), '.');
  EXPECT_EQ(gm->CurrentWord(), std::optional<std::u16string>(u"CAT")) << "the card stays selected";
  EXPECT_TRUE(gm->PreviewLetters().empty());
}

}  // namespace
}  // namespace qs::game::test
