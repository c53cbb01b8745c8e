// The board in the level mode around the level systems: one level-up opens
// one tile however fast the taps come, and a board whose last locked tile
// is open takes no more words before the win.
#include "BoardFixture.h"
#include "engine/core/Collider.h"
#include "game/board/ActivationIndicator.h"

namespace qs::game::test {
namespace {

// Two tiles with a locked cell on either side.
class LevelBoard : public BoardTest {
 protected:
  void AddToScene() override {
    for (float x : {-0.5f, 2.5f}) {
      GameObject* ind = world().CreateObject("Indicator", board);
      ind->SetLocalPosition({x, 0.5f, 0.4f});
      ind->AddComponent<ActivationIndicator>();
      ind->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    }
    gm->endlessMode = false;
    gm->flyingTileTemplate =
        SceneLoader::TemplateFromText("Tile", R"({"name": "NewTile", "components": [{"type": "Tile"}]})");
  }
};

TEST_F(LevelBoard, ASecondTapWhileTheTileGrowsOpensNothing) {
  BuildBoard({"##"});
  gm->BeginLevelUpPause();
  gm->EnterActivationMode(1);
  Press({-1, 0});
  Release();
  Press({2, 0});  // the first tile is still growing in
  Release();
  Step(30);
  EXPECT_EQ(gm->CountUnlockedTiles(), 3) << "one level-up, one tile";
  EXPECT_TRUE(gm->HasAnyActivationIndicators());
  EXPECT_FALSE(gm->IsInActivationMode());
  EXPECT_FALSE(gm->IsGameFinished());
}

TEST_F(LevelBoard, AfterTheLastTileOpensNoWordStartsBeforeTheWin) {
  BuildBoard({"##"});
  gm->BeginLevelUpPause();
  gm->EnterActivationMode(2);
  Press({-1, 0});
  Release();
  Step(30);
  // Something still moving (a card falling, say) holds the deciding check.
  world().tweens().DelayedCall(1.0f, [] {});
  Press({2, 0});
  Release();
  Step(20);
  ASSERT_FALSE(gm->HasAnyActivationIndicators());
  ASSERT_TRUE(gm->IsLevelUpPause()) << "the level-up pause stays on until the win";
  gm->SetCurrentWord(std::optional<std::string>("AB"));
  Press({0, 0});
  EXPECT_FALSE(gm->IsDrawing());
  Release();
  EXPECT_FALSE(gm->IsGameFinished());
  Step(60);
  EXPECT_TRUE(gm->IsGameFinished()) << "the settled board is won";
}

}  // namespace
}  // namespace qs::game::test
