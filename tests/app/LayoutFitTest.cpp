// The shipped scenes at every window shape players meet: phones from 4:3 to
// 21:9, a tablet, a phone on its side, with and without system bars. What
// the state dump's layout reports must all lie inside the safe area, and
// nothing may lie over something else (cards of one stack excepted: they
// are a pile).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/levels/UIManager.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/PlayfieldFitter.h"
#include "game/words/WordSelector.h"

namespace qs::app {
namespace {

struct Window {
  Vec2 size;
  Rect safe;  // empty: the whole window
  std::string Label() const {
    std::string s = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    if (safe.w > 0) s += " insets";
    return s;
  }
};

const std::vector<Window>& Windows() {
  static const std::vector<Window> w{
      {{360, 640}, {}},
      {{412, 915}, {}},
      {{390, 844}, {}},
      {{768, 1024}, {}},
      {{1080, 2400}, {}},
      {{915, 412}, {}},
      {{540, 960}, {}},
      // A notch on top and a gesture bar below; a phone on its side with a notch at the left.
      {{1080, 2400}, {0, 63, 1080, 2400 - 63 - 110}},
      {{915, 412}, {44, 0, 915 - 44, 412}},
  };
  return w;
}

struct Item {
  std::string name;
  Rect rect;
};

class LayoutFit : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override {
    game.reset();
    Log::SetConsoleEnabled(true);
  }
  void Open(const std::string& scene, const Window& w) {
    game.reset();  // one game at a time: single instances are per process
    game = std::make_unique<HeadlessGame>(QS_ASSETS_DIR, scene, 7,
                                          "quillsong-layout-" + std::to_string(::getpid()));
    ASSERT_TRUE(game->Loaded());
    game->platform.SetDrawableSize(w.size);
    if (w.safe.w > 0) game->platform.SetSafeArea(w.safe);
    Seconds(2.5f);  // the opening deal has landed
  }
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60); ++i) game->Step();
  }
  std::vector<Item> Items(Rect& safe) {
    const nlohmann::json layout = BuildStateDump(game->world)["layout"];
    const auto& a = layout["safeArea"];
    safe = {a[0], a[1], a[2], a[3]};
    std::vector<Item> out;
    for (const auto& i : layout["items"]) {
      const auto& r = i["rect"];
      out.push_back({i["name"], {r[0], r[1], r[2], r[3]}});
    }
    return out;
  }
  // Everything listed lies inside the safe area, and no two overlap.
  void ExpectClean(const std::vector<Item>& items, const Rect& safe, const std::string& label,
                   const std::vector<std::string>& required) {
    for (const std::string& name : required) {
      bool found = false;
      for (const Item& i : items) found = found || i.name == name;
      EXPECT_TRUE(found) << label << ": no " << name;
    }
    constexpr float kPx = 0.5f;  // rounding of the drawn edges
    for (const Item& i : items) {
      EXPECT_GE(i.rect.x, safe.x - kPx) << label << ": " << i.name << " is cut on the left";
      EXPECT_GE(i.rect.y, safe.y - kPx) << label << ": " << i.name << " is cut at the bottom";
      EXPECT_LE(i.rect.x + i.rect.w, safe.x + safe.w + kPx)
          << label << ": " << i.name << " is cut on the right";
      EXPECT_LE(i.rect.y + i.rect.h, safe.y + safe.h + kPx)
          << label << ": " << i.name << " is cut at the top";
    }
    auto isCard = [](const Item& i) { return i.name.rfind("card", 0) == 0; };
    for (size_t a = 0; a < items.size(); ++a)
      for (size_t b = a + 1; b < items.size(); ++b) {
        if (isCard(items[a]) && isCard(items[b])) continue;
        const Rect &p = items[a].rect, &q = items[b].rect;
        const bool overlap =
            p.x + kPx < q.x + q.w && q.x + kPx < p.x + p.w && p.y + kPx < q.y + q.h && q.y + kPx < p.y + p.h;
        EXPECT_FALSE(overlap) << label << ": " << items[a].name << " and " << items[b].name << " overlap";
      }
  }
  static std::vector<Item> Only(const std::vector<Item>& items, const std::vector<std::string>& names,
                                bool exceptThese = false) {
    std::vector<Item> out;
    for (const Item& i : items) {
      const bool named = std::find(names.begin(), names.end(), i.name) != names.end();
      if (named != exceptThese) out.push_back(i);
    }
    return out;
  }
  std::unique_ptr<HeadlessGame> game;
};

const std::vector<std::string> kGameItems{"bar", "score", "best", "menuToggle", "board"};

TEST_F(LayoutFit, TheEndlessBoardShowsWholeAndClearAtEveryWindowShape) {
  for (const Window& w : Windows()) {
    Open("Endless_new", w);
    Rect safe;
    const std::vector<Item> items = Items(safe);
    ExpectClean(items, safe, w.Label(), {"bar", "score", "best", "menuToggle", "board", "card0", "card4"});
  }
}

TEST_F(LayoutFit, ALongHighScoreKeepsItsPlateOnScreen) {
  for (const Window& w : {Windows()[1], Windows()[5]}) {
    Open("Endless_new", w);
    Settings().SetInt("Endless_HighScore", 109999);
    Settings().Save();
    game->world.LoadSceneImmediate("Endless_new");
    Seconds(2.5f);
    Rect safe;
    ExpectClean(Items(safe), safe, w.Label() + " BEST 109999", {"best", "score", "board"});
  }
}

TEST_F(LayoutFit, TheEndlessMenuShowsWholeAndClearAtEveryWindowShape) {
  for (const Window& w : Windows()) {
    Open("Endless_new", w);
    game::EndlessWorldUiController* ui = game::EndlessWorldUiController::Instance();
    ASSERT_NE(ui, nullptr);
    ui->OnTogglePressed();
    Seconds(0.6f);
    ASSERT_TRUE(ui->IsMenuOpen());
    Rect safe;
    std::vector<Item> items = Items(safe);
    // The board's items are off screen above it; the toggle stays.
    std::vector<std::string> board = kGameItems;
    board.erase(std::find(board.begin(), board.end(), "menuToggle"));
    items = Only(items, board, true);
    std::vector<Item> shown;
    for (const Item& i : items)
      if (i.name.rfind("card", 0) != 0) shown.push_back(i);
    ExpectClean(shown, safe, w.Label() + " menu",
                {"menuToggle", "QuitButton", "ThemeInk", "ThemeNight", "BackButton"});
  }
}

TEST_F(LayoutFit, ALevelShowsWholeAndClearAtEveryWindowShape) {
  for (const Window& w : Windows()) {
    Open("Level_05", w);
    Rect safe;
    ExpectClean(Items(safe), safe, w.Label(), {"bar", "menuToggle", "board", "card0"});
  }
}

TEST_F(LayoutFit, TheFirstLevelsFingerStillPointsAtTheCardsWhereverTheyGo) {
  auto offset = [&](const Window& w) {
    Open("Level_01", w);
    const Vec3 stack = game::WordSelector::Instance()->gameObject().Position();
    const Vec3 hint = game->world.Find("TutorialCardHint")->Position();
    return Vec2{hint.x - stack.x, hint.y - stack.y};
  };
  const Vec2 phone = offset(Windows()[6]);  // 540x960, the shape the scene was built at
  for (const Window& w : {Windows()[1], Windows()[5]}) {
    const Vec2 o = offset(w);
    EXPECT_NEAR(o.x, phone.x, 1e-3f) << w.Label();
    EXPECT_NEAR(o.y, phone.y, 1e-3f) << w.Label();
  }
}

TEST_F(LayoutFit, ALevelMenuToggleMovedInByANotchInPlayComesBackThereAfterTheMenu) {
  Open("Level_05", {{540, 960}, {}});
  game->platform.SetSafeArea({0, 0, 540, 960 - 80});  // a notch appears (the window turned)
  Seconds(0.1f);
  Rect safe;
  ExpectClean(Items(safe), safe, "notch", {"menuToggle"});
  game::UIManager* lm = game::UIManager::Instance();
  ASSERT_NE(lm, nullptr);
  lm->ToggleMenu();
  Seconds(0.6f);
  lm->ToggleMenu();
  Seconds(0.6f);
  ExpectClean(Items(safe), safe, "after the menu", {"menuToggle"});
}

TEST_F(LayoutFit, ANewWindowShapeInPlayIsFittedAgain) {
  Open("Endless_new", {{540, 960}, {}});
  const float tall = game::PlayfieldFitter::Instance()->Layout().orthographicSize;
  game->platform.SetDrawableSize({915, 412});
  Seconds(0.1f);
  EXPECT_TRUE(game::PlayfieldFitter::Instance()->Layout().sideBySide)
      << "a wide window puts the stack beside";
  Rect safe;
  ExpectClean(Items(safe), safe, "turned to 915x412",
              {"bar", "score", "best", "menuToggle", "board", "card0"});
  game->platform.SetDrawableSize({540, 960});
  Seconds(0.1f);
  EXPECT_FALSE(game::PlayfieldFitter::Instance()->Layout().sideBySide);
  EXPECT_NEAR(game::PlayfieldFitter::Instance()->Layout().orthographicSize, tall, tall * 0.03f);
  EXPECT_NEAR(game->world.MainCamera()->gameObject().Position().y,
              game::EndlessWorldUiController::Instance()->CameraGamePosition().y, 1e-4f)
      << "the menu's slide comes back to the new place";
}

}  // namespace
}  // namespace qs::app
