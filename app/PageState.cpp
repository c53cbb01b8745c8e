#include "app/PageState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/GameProbe.h"
#include "engine/core/World.h"

// clang-format off
EM_JS(void, qs_publish_state, (const char* json), {
  var q = window.quillsong = window.quillsong || {};
  q.frames = (q.frames || 0) + 1;
  if (!q.firstFrameMs) {
    q.firstFrameMs = performance.now();
    // What the page does once the game is on screen (the offline copy), after this frame.
    if (typeof q.onFirstFrame === "function") setTimeout(q.onFirstFrame, 0);
  }
  q.state = JSON.parse(UTF8ToString(json));
});
// clang-format on
#endif

namespace qs::app {

#ifdef __EMSCRIPTEN__
namespace {
// Where the board cells and the cards are, in drawable pixels (bottom-left
// origin) of a drawable of the given size, so a page test can aim at them.
nlohmann::json ScreenLayout(World& world, const nlohmann::json& state) {
  nlohmann::json screen = {{"width", world.ScreenSize().x}, {"height", world.ScreenSize().y}};
  nlohmann::json cells = nlohmann::json::array(), cards = nlohmann::json::array();
  if (state.contains("boardCells"))
    for (const auto& c : state["boardCells"]) {
      const Cell cell{c[0].get<int>(), c[1].get<int>()};
      if (auto p = CellToScreen(world, cell)) cells.push_back({cell.x, cell.y, p->x, p->y});
    }
  if (state.contains("cards"))
    for (size_t i = 0; i < state["cards"].size(); ++i)
      if (auto p = CardToScreen(world, int(i))) cards.push_back({p->x, p->y});
  screen["cells"] = std::move(cells);
  screen["cards"] = std::move(cards);
  // The buttons a page test presses to open the tutorial and play its video
  // (null while not on screen).
  std::string why;
  const auto at = [](std::optional<Vec2> p) {
    return p ? nlohmann::json{p->x, p->y} : nlohmann::json(nullptr);
  };
  screen["menuToggle"] = at(MenuToggleToScreen(world, why));
  for (const char* name : {"TutorialButton", "PlayButton"})
    screen[name] = at(ObjectToScreen(world, name, why));
  return screen;
}
}  // namespace

void PublishPageState(World& world) {
  nlohmann::json state = BuildStateDump(world);
  state["screen"] = ScreenLayout(world, state);
  qs_publish_state(state.dump().c_str());
}
#else
void PublishPageState(World&) {}
#endif

}  // namespace qs::app
