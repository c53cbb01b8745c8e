// High contrast, measured as a player sees it: every text on the board, the
// menu and the cards stands out 4.5 : 1 from what is drawn behind it, in
// every colour theme. Read from the pixels of real frames.
#ifdef QS_TEST_SDL

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/Camera.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
#include "engine/render/TextLabel.h"
#include "game/board/GameManager.h"
#include "game/options/PlayerOptions.h"
#include "game/save/SaveManager.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"
#include "render/SdlFixture.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::test {
namespace {

namespace fs = std::filesystem;

double Linear(int c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(Rgb a, Rgb b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

class HighContrastText : public SdlRenderTest {
 protected:
  void SetUp() override {
    SdlRenderTest::SetUp();
    if (HasFatalFailure()) return;
    game::RegisterGameComponents();
    data = fs::temp_directory_path() / ("qs-contrast-" + std::to_string(::getpid()));
    fs::remove_all(data);
    SetCurrentDataPaths({data, QS_ASSETS_DIR});
    ReloadSettings();
    Settings().SetInt(game::PlayerOptions::kHighContrastKey, 1);
    ASSERT_TRUE(world.LoadBuildList(QS_ASSETS_DIR));
  }
  void TearDown() override {
    SdlRenderTest::TearDown();
    ReloadSettings();
    fs::remove_all(data);
  }
  void Tap(Vec2 p) {
    world.input().InjectPointerMove(p);
    world.input().InjectPointerDown(p);
    Step();
    world.input().InjectPointerUp(p);
    Step();
  }
  Vec2 CellPx(Cell c) {
    return world.MainCamera()->WorldToScreenPoint(game::GameManager::Instance()->CellCenterWS(c, 0));
  }
  // The bottom card along a row of the board, a few times: letters, crossings, points.
  void PlaySomeWords() {
    for (int y : {1, 2}) {
      auto* ws = game::WordSelector::Instance();
      const std::vector<game::WordCard*> cards = ws->Cards();
      if (cards.empty()) return;
      Tap(world.MainCamera()->WorldToScreenPoint(cards.front()->gameObject().Position()));
      const size_t n = cards.front()->Word().size();
      world.input().InjectPointerMove(CellPx({1, y}));
      world.input().InjectPointerDown(CellPx({1, y}));
      Step();
      for (size_t i = 1; i < n; ++i) {
        world.input().InjectPointerMove(CellPx({int(1 + i), y}));
        Step(3);
      }
      world.input().InjectPointerUp(CellPx({int(n), y}));
      Step(150);
    }
  }
  // Every active, visible label whose box lies on screen: its weakest contrast.
  void Check(const std::string& view, std::vector<std::string>& failures) {
    const std::string file = Shot(view);
    Png png(file);
    ASSERT_TRUE(png.Ok());
    Camera* cam = world.MainCamera();
    for (TextLabel* l : world.FindObjectsOfType<TextLabel>()) {
      if (l->style.text.empty() || l->GetColor().a < 0.5f || !l->IsActiveAndEnabled()) continue;
      const Rect b = l->Bounds();
      const Vec2 p0 = cam->WorldToScreenPoint({b.x, b.y, l->gameObject().Position().z});
      const Vec2 p1 = cam->WorldToScreenPoint({b.x + b.w, b.y + b.h, l->gameObject().Position().z});
      int x0 = int(std::floor(std::min(p0.x, p1.x))), x1 = int(std::ceil(std::max(p0.x, p1.x)));
      int y0 = png.Height() - int(std::ceil(std::max(p0.y, p1.y))),
          y1 = png.Height() - int(std::floor(std::min(p0.y, p1.y)));
      if (x0 < 0 || y0 < 0 || x1 > png.Width() || y1 > png.Height() || x1 - x0 < 4 || y1 - y0 < 4) continue;
      // What is behind: the commonest colour on the box's edge.
      std::map<std::tuple<int, int, int>, int> edge;
      for (int x = x0; x < x1; ++x)
        for (int y : {y0, y1 - 1}) ++edge[{png.At(x, y).r, png.At(x, y).g, png.At(x, y).b}];
      for (int y = y0; y < y1; ++y)
        for (int x : {x0, x1 - 1}) ++edge[{png.At(x, y).r, png.At(x, y).g, png.At(x, y).b}];
      const auto bg =
          std::max_element(edge.begin(), edge.end(), [](auto& a, auto& b) { return a.second < b.second; });
      const Rgb back{std::get<0>(bg->first), std::get<1>(bg->first), std::get<2>(bg->first)};
      // The ink: the pixel that stands out most (a glyph's core is drawn at full cover).
      double best = 1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) best = std::max(best, Contrast(png.At(x, y), back));
      ++checked;
      if (best < 4.5) {
        std::ostringstream s;
        s << view << ": \"" << l->style.text << "\" (" << l->gameObject().name() << ") " << best << " : 1";
        failures.push_back(s.str());
      }
    }
  }
  fs::path data;
  int checked = 0;
};

TEST_F(HighContrastText, EveryTextStandsOutInEveryTheme) {
  // The themes as the menu offers them.
  ASSERT_TRUE(world.LoadSceneImmediate("Endless_new"));
  Step(2);
  std::vector<std::pair<Color, bool>> themes;
  for (auto* b : world.FindObjectsOfType<game::EndlessMenuBackgroundColorButton>(true))
    themes.push_back({b->PickedColor(), b->IsNightModeTheme()});
  ASSERT_GE(themes.size(), 2u);

  std::vector<std::string> failures;
  for (size_t t = 0; t < themes.size(); ++t) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(world.LoadSceneImmediate("Endless_new"));
    Step(150);
    auto* ui = game::EndlessWorldUiController::Instance();
    ASSERT_TRUE(ui);
    ui->HandleBackgroundColorPicked(themes[t].first, themes[t].second);
    Step(60);
    PlaySomeWords();
    Check("theme" + std::to_string(t) + "-board", failures);
    ui->OpenMenu();
    Step(90);
    Check("theme" + std::to_string(t) + "-menu", failures);
    game::SaveManager::Delete();
  }
  // The check saw the texts it is about (the score, the best, the cards, the letters, the menu's labels).
  EXPECT_GE(checked, int(themes.size()) * 20);
  std::string all;
  for (const std::string& f : failures) all += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts below 4.5 : 1:" << all;
}

}  // namespace
}  // namespace qs::test

#endif
