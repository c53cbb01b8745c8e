// The shipped first level, played by following its finger and nothing else:
// tap where it points, draw where it draws. Every move must work (no tap
// that does nothing), the moves must win the level, and the hand must never
// lie over a playable cell it is not pointing at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/board/GameManager.h"
#include "game/progress/BarManager.h"
#include "game/tutorial/TutorialManager.h"

namespace qs::app::test {
namespace {

class FirstLevelFinger : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<HeadlessGame>(QS_ASSETS_DIR, "Level_01", 1,
                                          "quillsong-level1-tutorial-" + std::to_string(::getpid()));
    ASSERT_TRUE(game->Loaded());
    hooks = MakeScriptHooks(&game->platform);
  }
  World& world() { return game->world; }
  game::GameManager& gm() { return *game::GameManager::Instance(); }
  game::TutorialManager& tutorial() { return *game::TutorialManager::Find(world()); }

  // What the dump says the finger shows ("" for null).
  std::string Pointing() {
    const nlohmann::json j = BuildStateDump(world());
    if (!j.contains("tutorial") || j["tutorial"]["pointing"].is_null()) return "";
    return j["tutorial"]["pointing"].get<std::string>();
  }
  GameObject* Finger() { return world().Find("TutorialFinger"); }
  Vec2 ToScreen(Vec3 p) { return world().MainCamera()->WorldToScreenPoint(p); }

  // The cells under the hand: the finger sprite's box, turned as the finger
  // is, against each playable cell (a little inside its edges).
  std::set<Cell> CoveredCells() {
    std::set<Cell> out;
    GameObject* f = Finger();
    if (!f || !f->activeInHierarchy()) return out;
    Sprite* s = f->GetComponentInChildren<Sprite>(true);
    if (!s || s->GetColor().a < 0.5f) return out;
    const Vec3 c = s->gameObject().Position();
    const float angle = f->EulerAngles().z * 3.14159265f / 180, h = s->size.x / 2 * f->LocalScale().x;
    const float reach = h * (std::abs(std::cos(angle)) + std::abs(std::sin(angle)));
    for (const Cell& cell : gm().BoardCells()) {
      const Vec3 cc = gm().CellCenterWS(cell, 0);
      constexpr float kInside = 0.15f;
      if (std::abs(cc.x - c.x) < reach + 0.5f - kInside && std::abs(cc.y - c.y) < reach + 0.5f - kInside)
        out.insert(cell);
    }
    return out;
  }
  // Steps until the finger shows `what`, checking what it covers meanwhile.
  bool StepUntilPointing(const std::string& what, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      CheckCover();
      if (Pointing() == what) return true;
      game->Step();
    }
    return false;
  }
  void CheckCover() {
    const std::string p = Pointing();
    for (const Cell& c : CoveredCells())
      EXPECT_TRUE(p == "stroke" && stroke.count(c))
          << "the finger (" << (p.empty() ? "hiding" : p) << ") covers cell " << c.x << "," << c.y;
  }
  void Press(Vec2 px) {
    world().input().InjectPointerMove(px);
    world().input().InjectPointerDown(px);
    game->Step();
  }
  void Release() {
    world().input().InjectPointerUp(world().input().PointerPosition());
    game->Step();
  }

  std::unique_ptr<HeadlessGame> game;
  ScriptHooks hooks;
  std::set<Cell> stroke;  // the cells the drawing gesture runs over
};

TEST_F(FirstLevelFinger, FollowingTheFingerWinsTheLevelWithNoDeadTap) {
  // The card it points at.
  ASSERT_TRUE(StepUntilPointing("card", 5)) << "the finger points at a card";
  for (int i = 0; i < 20; ++i) game->Step();
  Press(ToScreen(Finger()->Position()));
  Release();
  ASSERT_TRUE(gm().CurrentWord().has_value()) << "the tap where the finger points picks a card";

  // The stroke it shows, cell by cell from its start to its end.
  ASSERT_TRUE(StepUntilPointing("stroke", 2));
  const Vec3 from = world().Find("TutorialDrawStart")->Position();
  const Vec3 to = world().Find("TutorialDrawEnd")->Position();
  std::vector<Cell> path;
  for (const Cell& c : gm().BoardCells()) {
    const Vec3 cc = gm().CellCenterWS(c, 0);
    if (std::abs(cc.y - from.y) < 0.01f && cc.x >= std::min(from.x, to.x) - 0.01f &&
        cc.x <= std::max(from.x, to.x) + 0.01f)
      path.push_back(c);
  }
  std::sort(path.begin(), path.end(), [&](Cell a, Cell b) { return (a.x - b.x) * (to.x - from.x) < 0; });
  stroke = {path.begin(), path.end()};
  ASSERT_EQ(path.size(), gm().CurrentWord()->size()) << "the stroke is as long as the card's word";
  for (int i = 0; i < 90; ++i) {  // let the gesture run once, watching what the hand covers
    CheckCover();
    game->Step();
  }
  Press(*hooks.cellToScreen(world(), path.front()));
  for (size_t i = 1; i < path.size(); ++i) {
    world().input().InjectPointerMove(*hooks.cellToScreen(world(), path[i]));
    game->Step();
  }
  Release();
  ASSERT_FALSE(gm().CurrentWord().has_value()) << "the word is placed along the stroke";

  // The tile: the finger only points at it once a tap opens it.
  ASSERT_TRUE(StepUntilPointing("tile", 10));
  EXPECT_TRUE(gm().IsInActivationMode()) << "the finger points at the tile before the board takes one";
  for (int i = 0; i < 30; ++i) game->Step();
  CheckCover();
  Press(ToScreen(Finger()->Position()));
  Release();
  for (int i = 0; i < 60 && gm().IsInActivationMode(); ++i) game->Step();
  EXPECT_FALSE(gm().IsInActivationMode()) << "the tap where the finger points opens the tile";
  bool won = false;
  for (int i = 0; i < 10 * 60 && !won; ++i) {
    won = gm().IsAnimatingWin();
    game->Step();
  }
  EXPECT_TRUE(won) << "the level is won";
  EXPECT_EQ(tutorial().State(), game::TutorialState::Idle);
}

}  // namespace
}  // namespace qs::app::test
