// Restarting with the board shrink: the guards, what counts as something to
// animate, the shrink itself, the indicator left under an unlocked tile, the
// tile corners carried over the reload, and hiding the board at once.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "BoardFixture.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Collider.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/TileCornerController.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/words/WordCard.h"

namespace qs::game::test {
namespace {

namespace fs = std::filesystem;
using Radii = TileCornerController::Radii;

void ClearCarriedCorners() {
  GameManager::RestartTileCornerSnapshot().clear();
  GameManager::hasRestartTileCornerSnapshot = false;
}

// A row of tiles with rounded corners, a locked cell with its indicator just
// right of the row, a tile template for unlocking it, and a sound manager
// that records what played.
class Restart : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ClearCarriedCorners();
    dir = fs::temp_directory_path() / ("quillsong-restart-" + std::to_string(::getpid()));
    // A store or the save thread of an earlier round may still be writing into the folder.
    ReloadSettings();
    game::SaveManager::FinishWrites();
    fs::remove_all(dir);
    DataPaths p;
    p.data = dir;
    p.assets = QS_ASSETS_DIR;
    SetCurrentDataPaths(p);
    ReloadSettings();
    world().BeginCreationBatch();
    auto* s = world().CreateObject("Sound")->AddComponent<SoundManager>();
    s->clipsFolder = "audio/sfx";
    s->preloadSfxAudioData = false;
    world().EndCreationBatch();
  }
  void TearDown() override {
    world_.reset();
    ClearCarriedCorners();
    ReloadSettings();
    game::SaveManager::FinishWrites();  // the save thread may still be writing into it
    fs::remove_all(dir);
  }

  void AddToScene() override {
    int width = 0;
    for (GameObject* t : board->Children()) {
      auto* rect = world().CreateObject("R", t)->AddComponent<RoundedRect>();
      t->AddComponent<TileCornerController>()->rectangles = {rect->RefTo<RoundedRect>()};
      width = std::max(width, int(t->LocalPosition().x + 0.5f));
    }
    lockedCell = {width, 0};
    GameObject* ind = world().CreateObject("Indicator", board);
    ind->SetLocalPosition({float(width) + 0.5f, 0.5f, 0.4f});
    auto* pulse = world().CreateObject("Pulse", ind)->AddComponent<RoundedRect>();
    ind->AddComponent<ActivationIndicator>()->rectangles = {pulse->RefTo<RoundedRect>()};
    ind->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    gm->flyingTileTemplate = SceneLoader::TemplateFromText(
        "Tile",
        R"({"name": "NewTile", "components": [{"type": "Tile"}, {"type": "TileCornerController", "rectangles": ["R"]}],
                    "children": [{"name": "R", "components": [{"type": "RoundedRect"}]}]})");
  }

  // Unlocks the locked cell through the real activation path.
  void UnlockTile() {
    gm->BeginLevelUpPause();
    gm->EnterActivationMode(1);
    Press(lockedCell);
    Release();
    Step(30);
    ASSERT_TRUE(gm->ExpandedCells().count(lockedCell));
  }
  GameObject* AddPopup(bool active = true) {
    GameObject* p = world().CreateObject("Popup");
    p->SetTag("Popup");
    p->SetActive(active);
    return p;
  }
  GameObject* AddCard() {
    GameObject* c = world().CreateObject("Card");
    c->AddComponent<WordCard>();
    return c;
  }
  // Steps until the board controller is a new one; the frames it took, or -1.
  int FramesUntilReload(int maxFrames) {
    GameManager* old = GameManager::Instance();
    for (int i = 1; i <= maxFrames; ++i) {
      Step();
      if (GameManager::Instance() != old) {
        gm = GameManager::Instance();
        return i;
      }
    }
    return -1;
  }
  int ClearingSounds() {
    int n = 0;
    for (const std::string& s : audio.OneShotNames()) n += s == "LevelClearingSound" ? 1 : 0;
    return n;
  }
  Radii CornersAt(Cell c) { return gm->BackgroundTiles().at(c)->rectangles[0]->cornerRadii; }

  fs::path dir;
  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice scope{&audio};
  Cell lockedCell{0, 0};
};

TEST_F(Restart, OnlyARunWithSomethingToAnimatePlaysTheShrink) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool animates;
  };
  const std::vector<Case> cases{
      {"nothing on the board", [] {}, false},
      {"a placed word",
       [this] {
         Place("ab", {{0, 0}, {1, 0}});
       },
       true},
      // Without a score display the count-down has nothing to show.
      {"a score with no display", [] { EndlessScoreManager::Instance()->AddScore(3); }, false},
      {"an active card", [this] { AddCard(); }, true},
      {"a popup", [this] { AddPopup(); }, true},
      {"only an inactive popup", [this] { AddPopup(false); }, false},
      {"only an inactive card", [this] { AddCard()->SetActive(false); }, false},
      {"an unlocked tile", [this] { UnlockTile(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownBoard();
    audio.ClearEvents();
    SetUp();
    BuildBoard({"##"}, "Restart_Board");
    c.setup();
    audio.ClearEvents();
    gm->RestartCurrentSceneWithBoardShrink(0.3f);
    EXPECT_EQ(world().SceneLoadPending(), !c.animates) << "an empty run reloads at once";
    EXPECT_EQ(ClearingSounds(), c.animates ? 1 : 0);
    const int frames = FramesUntilReload(40);
    if (c.animates)
      EXPECT_GE(frames, 17) << "the reload waits for the shrink";
    else
      EXPECT_EQ(frames, 1);
  }
}

TEST_F(Restart, TheDurationHasAFloorAndASecondRequestIsIgnored) {
  struct Case {
    const char* name;
    float duration;
    int minFrames, maxFrames;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : std::vector<Case>{{"zero", 0, 1, 3},
                                         {"negative", -1, 1, 3},
                                         {"not a number", nan, 1, 3},
                                         {"as asked", 0.3f, 18, 21}}) {
    SCOPED_TRACE(c.name);
    TearDownBoard();
    SetUp();
    BuildBoard({"##"}, "Restart_Board");
    Place("ab", {{0, 0}, {1, 0}});
    gm->RestartCurrentSceneWithBoardShrink(c.duration);
    const int frames = FramesUntilReload(40);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }

  TearDownBoard();
  SetUp();
  BuildBoard({"##"}, "Restart_Board");
  Place("ab", {{0, 0}, {1, 0}});
  audio.ClearEvents();
  gm->RestartCurrentSceneWithBoardShrink(0.5f);
  Step();
  gm->RestartCurrentSceneWithBoardShrink(0.01f);
  gm->RestartCurrentSceneWithBoardShrink();
  EXPECT_EQ(ClearingSounds(), 1);
  EXPECT_GE(FramesUntilReload(60), 28) << "the first request's timing stands";
}

TEST_F(Restart, AnInactiveControllerRestartsAtOnceWithoutTheShrink) {
  BuildBoard({"##"}, "Restart_Board");
  Place("ab", {{0, 0}, {1, 0}});
  GameObject* letter = gm->Grid().at({0, 0}).go.get();
  gm->gameObject().SetActive(false);
  audio.ClearEvents();
  gm->RestartCurrentSceneWithBoardShrink(0.3f);
  EXPECT_TRUE(world().SceneLoadPending());
  EXPECT_EQ(ClearingSounds(), 0);
  EXPECT_EQ(letter->LocalScale().x, 1);
  EXPECT_EQ(FramesUntilReload(2), 1);
}

TEST_F(Restart, LettersCardsAndPopupsShrinkToNothingThenTheSceneReloads) {
  BuildBoard({"####"}, "Restart_Board");
  Place("ab", {{0, 0}, {1, 0}});
  gm->SetCurrentWord(std::optional<std::string>("cd"));
  Press({2, 0});  // a preview letter, left mid-draw
  ASSERT_EQ(gm->PreviewLetters().size(), 1u);
  Ref<GameObject> preview = gm->PreviewLetters()[0];
  std::vector<Ref<GameObject>> targets{gm->Grid().at({0, 0}).go, gm->Grid().at({1, 0}).go,
                                       AddCard()->GetRef(), AddPopup()->GetRef()};
  GameObject* flying = targets.back().get();
  bool landed = false;
  // A popup still in flight must not land its point during the shrink.
  world().tweens().DelayedCall(0.1f, [&landed] { landed = true; }).SetTarget(flying, flying->Life());
  GameObject* asleep = AddPopup(false);
  Ref<GameManager> old = gm->RefTo<GameManager>();

  gm->RestartCurrentSceneWithBoardShrink(0.3f);
  EXPECT_TRUE(gm->IsRestartWithShrinkInProgress());
  EXPECT_TRUE(gm->IsExternalInputBlocked());
  EXPECT_FALSE(gm->IsDrawing()) << "the draw is cancelled, its preview gone";
  Step(17);
  EXPECT_FALSE(preview);
  for (auto& t : targets) {
    ASSERT_TRUE(t);
    EXPECT_LT(std::fabs(t->LocalScale().x), 0.35f) << t->name();
  }
  EXPECT_FALSE(landed);
  EXPECT_EQ(asleep->LocalScale().x, 1) << "an inactive popup is left alone";
  EXPECT_TRUE(old) << "no reload before the shrink has run";
  FramesUntilReload(5);
  EXPECT_FALSE(old);
  EXPECT_TRUE(gm->Grid().empty());
  EXPECT_FALSE(gm->IsExternalInputBlocked());
}

TEST_F(Restart, TheRestartTemplateIsAnInactiveChildThatNeverCountsAsAnIndicator) {
  BuildBoard({"##"});
  GameObject* tpl = gm->ActivationIndicatorRestartTemplate();
  ASSERT_NE(tpl, nullptr);
  EXPECT_FALSE(tpl->activeSelf());
  EXPECT_EQ(tpl->parent(), &gm->gameObject());
  UnlockTile();
  EXPECT_FALSE(gm->HasAnyActivationIndicators()) << "the template is not a locked cell";
}

TEST_F(Restart, AnUnlockedTileCollapsesOverAnIndicatorThatCannotBePressed) {
  BuildBoard({"##"}, "Restart_Board");
  UnlockTile();
  TileCornerController* tc = gm->BackgroundTiles().at(lockedCell).get();
  RoundedRect* rect = tc->rectangles[0].get();
  Ref<GameObject> tile = tc->gameObject().GetRef();
  const Vec3 tilePos = tile->Position();
  ASSERT_GT(rect->width, 0.5f);

  gm->RestartCurrentSceneWithBoardShrink(0.3f);
  auto indicators = world().FindObjectsOfType<ActivationIndicator>();
  ASSERT_EQ(indicators.size(), 1u);
  ActivationIndicator* under = indicators[0];
  GameObject& uo = under->gameObject();
  EXPECT_EQ(under->Cell(), lockedCell);
  EXPECT_FLOAT_EQ(uo.Position().z, tilePos.z - 0.05f);
  EXPECT_EQ(uo.parent(), tile->parent());
  EXPECT_FALSE(uo.GetComponent<BoxCollider2D>()->enabled());
  EXPECT_EQ(Physics2D::OverlapPoint(world(), gm->CellCenterWS(lockedCell, 0).xy()), nullptr);
  EXPECT_FALSE(under->Wobbling());
  // Its shapes are its own, at rest.
  ASSERT_EQ(under->rectangles.size(), 1u);
  ASSERT_TRUE(under->rectangles[0]);
  EXPECT_TRUE(under->rectangles[0]->gameObject().IsChildOf(&uo));
  EXPECT_FLOAT_EQ(under->rectangles[0]->width, under->pulseMinSize);

  Step(17);
  ASSERT_TRUE(tile);
  EXPECT_LT(std::fabs(rect->width), 0.35f);
  EXPECT_LT(std::fabs(rect->height), 0.35f);
  EXPECT_EQ(tile->LocalScale().x, 1) << "the tile folds by its shape, not its scale";
  Step(3);
  EXPECT_FALSE(tile) << "the collapsed tile is gone";
}

TEST_F(Restart, TheNextBoardStartsFromTheOldCornersOnceAndAnimatesToItsOwn) {
  BuildBoard({"##"}, "Restart_Board");
  const float r = gm->BackgroundTiles().at({1, 0})->cornerRadiusRect1;
  EXPECT_EQ(CornersAt({1, 0}), (Radii{0, 0, r, r}));
  UnlockTile();
  Step(30);
  EXPECT_EQ(CornersAt({1, 0}), (Radii{0, 0, 0, 0})) << "square towards the unlocked cell";

  gm->RestartCurrentSceneWithBoardShrink(0.2f);
  EXPECT_TRUE(GameManager::hasRestartTileCornerSnapshot);
  ASSERT_GT(FramesUntilReload(30), 1);
  EXPECT_FALSE(GameManager::hasRestartTileCornerSnapshot) << "used up by the new board";
  EXPECT_TRUE(GameManager::RestartTileCornerSnapshot().empty());
  EXPECT_FALSE(gm->BackgroundTiles().count(lockedCell));
  const Radii start = CornersAt({1, 0});
  EXPECT_LT(start[2], r / 2) << "starts near the old square corner";
  EXPECT_LT(start[3], r / 2);
  EXPECT_EQ(CornersAt({0, 0}), (Radii{r, r, 0, 0})) << "a tile whose shape did not change";
  Step(20);
  EXPECT_EQ(CornersAt({1, 0}), (Radii{0, 0, r, r}));

  // A plain reload afterwards carries nothing: the corners are set at once.
  gm->RestartCurrentScene();
  ASSERT_EQ(FramesUntilReload(2), 1);
  EXPECT_EQ(CornersAt({1, 0}), (Radii{0, 0, r, r}));
}

TEST_F(Restart, HidingTheBoardClearsItAtOnceWithoutAReload) {
  BuildBoard({"##"}, "Restart_Board");
  UnlockTile();
  Place("ab", {{0, 0}, {1, 0}});
  GameObject* popup = AddPopup();
  GameObject* card = AddCard();
  EndlessScoreManager::Instance()->AddScore(2);
  GameObject* tile = &gm->BackgroundTiles().at(lockedCell)->gameObject();

  gm->HideBoardElementsInstantly();
  EXPECT_EQ(gm->Grid().at({0, 0}).letterLabel->GetColor().a, 0);
  EXPECT_EQ(popup->LocalScale(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(tile->activeSelf());
  EXPECT_TRUE(card->activeSelf()) << "cards are hidden only when there is a card queue";
  auto indicators = world().FindObjectsOfType<ActivationIndicator>();
  ASSERT_EQ(indicators.size(), 1u);
  EXPECT_EQ(indicators[0]->Cell(), lockedCell);
  EXPECT_EQ(EndlessScoreManager::Instance()->CurrentScore(), 0);
  EXPECT_TRUE(GameManager::hasRestartTileCornerSnapshot);
  EXPECT_EQ(GameManager::RestartTileCornerSnapshot().at({1, 0})[0], (Radii{0, 0, 0, 0}))
      << "the corners of the full board";
  Step(5);
  EXPECT_FALSE(world().SceneLoadPending());
  EXPECT_EQ(GameManager::Instance(), gm);
}

}  // namespace
}  // namespace qs::game::test
