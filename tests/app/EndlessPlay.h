#pragma once
// The shipped endless scene running headless, played through the real input
// path: pointer events at the screen positions of cells, cards and markers.
// A save file can be put in place before the first frame, as a stored run
// would be found at start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/progress/BarManager.h"
#include "game/save/SaveManager.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::app::test {

class EndlessPlay : public ::testing::Test {
 protected:
  // Opens the scene; nothing has run yet (the first frame restores a save).
  void Open(uint32_t seed = 7) {
    game.reset();
    game = std::make_unique<HeadlessGame>(QS_ASSETS_DIR, "Endless_new", seed,
                                          "quillsong-endless-" + std::to_string(::getpid()));
    ASSERT_TRUE(game->Loaded());
    hooks = MakeScriptHooks(&game->platform);
  }
  // Reopens the scene in the same data folder (a stored high score counts from now on).
  void Reload() {
    world().LoadSceneImmediate("Endless_new");
    Step();
  }
  void TearDown() override { game.reset(); }

  World& world() { return game->world; }
  game::GameManager& gm() { return *game::GameManager::Instance(); }
  game::BarManager& bar() { return *gm().BarMgr(); }
  game::WordSelector& cards() { return *game::WordSelector::Instance(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->Step();
  }
  void Wait(float seconds) { Step(int(seconds * 60 + 0.5f)); }

  Vec2 CellPx(Cell c) { return *hooks.cellToScreen(world(), c); }
  void Press(Cell c) {
    world().input().InjectPointerMove(CellPx(c));
    world().input().InjectPointerDown(CellPx(c));
    Step();
  }
  void MoveTo(Cell c) {
    world().input().InjectPointerMove(CellPx(c));
    Step();
  }
  void Release() {
    world().input().InjectPointerUp(world().input().PointerPosition());
    Step();
  }
  void Tap(Cell c) {
    Press(c);
    Release();
  }
  void Drag(const std::vector<Cell>& path) {
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Release();
  }
  void TapCard(int i) {
    const Vec2 p = *hooks.cardToScreen(world(), i);
    world().input().InjectPointerMove(p);
    world().input().InjectPointerDown(p);
    Step();
    world().input().InjectPointerUp(p);
    Step();
  }
  // A press and release at an object's button or collider, as press-object does.
  void PressObject(const std::string& name) {
    std::string why;
    const std::optional<Vec2> p = ObjectToScreen(world(), name, why);
    ASSERT_TRUE(p) << name << ": " << why;
    world().input().InjectPointerMove(*p);
    world().input().InjectPointerDown(*p);
    Step();
    world().input().InjectPointerUp(*p);
    Step();
  }
  // The menu toggle, then the camera's slide.
  void OpenMenu() {
    std::string why;
    const std::optional<Vec2> p = MenuToggleToScreen(world(), why);
    ASSERT_TRUE(p) << why;
    world().input().InjectPointerMove(*p);
    world().input().InjectPointerDown(*p);
    Step();
    world().input().InjectPointerUp(*p);
    Wait(1.5f);
  }
  std::string CardWord(int i) {
    const auto c = cards().Cards();
    return size_t(i) < c.size() ? game::ToUtf8(c[size_t(i)]->Word()) : "";
  }
  // A row of n cells from (1, y) to the right: the shipped board's playable
  // cells are x and y from 1 to 4.
  static std::vector<Cell> Row(int y, size_t n) {
    std::vector<Cell> cells;
    for (size_t i = 0; i < n; ++i) cells.push_back({int(1 + i), y});
    return cells;
  }
  char LetterAt(Cell c) {
    auto it = gm().Grid().find(c);
    return it == gm().Grid().end() ? '.' : char(it->second.letter);
  }

  // The run a fresh start would save once settled, for a test to change and store.
  game::SaveData SettledRun(uint32_t seed = 7) {
    Open(seed);
    Wait(2.5f);
    EXPECT_TRUE(game::SaveManager::HasPendingSnapshot());
    game::SaveData d = game::SaveManager::PendingSnapshot().value_or(game::SaveData{});
    game.reset();
    return d;
  }
  // Opens the scene with this run in the save file, as a stored run is found.
  void OpenWithSave(const game::SaveData& d, uint32_t seed = 7) {
    Open(seed);
    WriteSaveText(d.ToJsonText());
  }
  void WriteSaveText(const std::string& text) {
    std::filesystem::create_directories(game::SaveManager::FilePath().parent_path());
    std::ofstream(game::SaveManager::FilePath()) << text;
  }

  // How often a sound effect has played so far.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const std::string& s : audio.OneShotNames()) n += s == clip ? 1 : 0;
    return n;
  }

  // Declared before the game, so it outlives it.
  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice audioScope{&audio};
  std::unique_ptr<HeadlessGame> game;
  ScriptHooks hooks;
};

}  // namespace qs::app::test
