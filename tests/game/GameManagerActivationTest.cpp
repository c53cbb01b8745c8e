#include "BoardFixture.h"
#include "engine/core/Collider.h"
#include "engine/render/RoundedRect.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/TileCornerController.h"

namespace qs::game::test {
namespace {

using Radii = TileCornerController::Radii;

TEST(TileCorners, RoundedOnlyWhereNoEdgeNeighbourIs) {
  World w;
  TileCornerController* tc = w.CreateObject("tile")->AddComponent<TileCornerController>();
  auto* rect = w.CreateObject("r", &tc->gameObject())->AddComponent<RoundedRect>();
  tc->rectangles = {rect->RefTo<RoundedRect>()};
  const float r = tc->cornerRadiusRect1;
  struct Case {
    const char* name;
    std::set<Cell> neighbours;
    Radii expected;  // bottom-left, top-left, top-right, bottom-right
  };
  const Cell me{5, 5};
  for (const Case& c : std::vector<Case>{
           {"lone", {}, {r, r, r, r}},
           {"left and right", {{4, 5}, {6, 5}}, {0, 0, 0, 0}},
           {"above only", {{5, 6}}, {r, 0, 0, r}},
           {"below only", {{5, 4}}, {0, r, r, 0}},
           {"left only", {{4, 5}}, {0, 0, r, r}},
           {"right and above", {{6, 5}, {5, 6}}, {r, 0, 0, 0}},
           {"diagonal only", {{6, 6}, {4, 4}}, {r, r, r, r}},
       }) {
    std::set<Cell> cells = c.neighbours;
    cells.insert(me);
    tc->UpdateCorners(me, cells, false);
    EXPECT_EQ(rect->cornerRadii, c.expected) << c.name;
  }
  // Asking for the same corners again starts nothing.
  tc->UpdateCorners(me, {me}, true);
  tc->UpdateCorners(me, {me}, true);
  EXPECT_EQ(w.tweens().ActiveCount(), 0);
}

// A board with one locked cell beside it, its marker and a tile template.
class Activation : public BoardTest {
 protected:
  void AddToScene() override {
    GameObject* ind = world().CreateObject("Indicator", board);
    ind->SetLocalPosition({2.5f, 0.5f, 0.4f});  // cell (2, 0), right of the two tiles
    ind->AddComponent<ActivationIndicator>();
    ind->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    gm->flyingTileTemplate = SceneLoader::TemplateFromText(
        "Tile",
        R"({"name": "NewTile", "components": [{"type": "Tile"}, {"type": "TileCornerController", "rectangles": ["R"]}],
                    "children": [{"name": "R", "components": [{"type": "RoundedRect"}]}]})");
  }
};

TEST_F(Activation, TappingTheMarkerGrowsATileAndEndsTheLevelUpInEndlessMode) {
  BuildBoard({"##"});
  gm->BeginLevelUpPause();
  gm->EnterActivationMode(1);
  ASSERT_TRUE(gm->IsInActivationMode());
  Press({0, 0});  // not a marker: nothing happens, no draw starts
  Release();
  EXPECT_EQ(gm->CountUnlockedTiles(), 2);
  Press({2, 0});
  Release();
  EXPECT_EQ(gm->CountUnlockedTiles(), 3) << "playable at once, before the tile has grown";
  EXPECT_TRUE(gm->ExpandedCells().count({2, 0}));
  EXPECT_TRUE(gm->IsInActivationMode()) << "the count falls when the tile has grown";
  Step(30);
  EXPECT_FALSE(gm->IsInActivationMode());
  EXPECT_FALSE(gm->IsLevelUpPause());
  EXPECT_FALSE(gm->HasAnyActivationIndicators());
  EXPECT_TRUE(gm->BackgroundTiles().count({2, 0}));
}

TEST_F(Activation, InLevelModeTheLastMarkerLeavesThePauseOnAndWins) {
  BuildBoard({"##"});
  gm->endlessMode = false;
  gm->BeginLevelUpPause();
  gm->EnterActivationMode(1);
  Press({2, 0});
  Release();
  Step(30);
  EXPECT_FALSE(gm->IsInActivationMode());
  EXPECT_TRUE(gm->IsLevelUpPause());
  Step(5);
  EXPECT_TRUE(gm->IsGameFinished()) << "the check wins the level";
}

}  // namespace
}  // namespace qs::game::test
