#pragma once
// A small board scene built in code: a camera, a grid with tiles at the
// given cells, letter templates, and a board controller. Pointer helpers
// press and drag at cell centres through the real input path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/board/GameManager.h"
#include "game/board/LetterVisuals.h"
#include "game/board/Tile.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    world().time().SetFixedStep(1.0f / 60.0f);
    world().SetScreenSize({500, 1000});
  }

  // Rows of '#' (playable) and '.' (not), first row on top; cell (0, 0) is
  // the bottom-left character.
  void BuildBoard(const std::vector<std::string>& rows, const std::string& sceneName = "") {
    if (!sceneName.empty()) {
      // A named scene, so restarts reload the same board.
      world().RegisterSceneBuilder(sceneName, [this, rows](World&) { CreateBoardObjects(rows); });
      world().LoadSceneImmediate(sceneName);
    } else {
      world().BeginCreationBatch();
      CreateBoardObjects(rows);
      world().EndCreationBatch();
    }
    Step();
  }

  // Hooks for fixtures that add more to the board scene before it awakes.
  virtual void AddToScene() {}

  void CreateBoardObjects(const std::vector<std::string>& rows) {
    GameObject* cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 10;  // 50 px per unit
    board = world().CreateObject("Board");
    board->SetLocalPosition({-5, -5, 0});
    board->AddComponent<Grid>();
    board->AddComponent<Tilemap>();
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < int(rows[size_t(r)].size()); ++x)
        if (rows[size_t(r)][size_t(x)] == '#') {
          GameObject* t = world().CreateObject("Tile", board);
          t->SetLocalPosition({float(x) + 0.5f, float(h - 1 - r) + 0.5f, 0.5f});
          t->AddComponent<Tile>();
        }
    GameObject* gmo = world().CreateObject("GameManager");
    gm = gmo->AddComponent<GameManager>();
    gm->letterTemplate = SceneLoader::TemplateFromText(
        "Letter",
        R"({"name": "Letter", "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]})");
    gm->countTextTemplate =
        SceneLoader::TemplateFromText("Count", R"({"name": "Count", "components": [{"type": "TextLabel"}]})");
    AddToScene();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().Step(1.0f / 60.0f);
  }
  Vec2 Px(Cell c) { return world().MainCamera()->WorldToScreenPoint(gm->CellCenterWS(c, 0)); }
  void Press(Cell c) {
    world().input().InjectPointerMove(Px(c));
    world().input().InjectPointerDown(Px(c));
    Step();
  }
  void MoveTo(Cell c) {
    world().input().InjectPointerMove(Px(c));
    Step();
  }
  void Release() {
    world().input().InjectPointerUp(world().input().PointerPosition());
    Step();
  }
  void Drag(const std::vector<Cell>& cells) {
    Press(cells.front());
    for (size_t i = 1; i < cells.size(); ++i) MoveTo(cells[i]);
    Release();
  }
  // Draws a word along cells and lets its animations finish.
  void Place(const std::string& word, const std::vector<Cell>& cells) {
    gm->SetCurrentWord(std::optional<std::string>(word));
    Drag(cells);
    Step(90);
  }
  std::string PreviewText() {
    std::string s;
    for (auto& p : gm->PreviewLetters())
      if (GameObject* o = p.get())
        if (Ref<TextLabel> l = FirstLabel(*o)) s += l->text();
    return s;
  }
  char LetterAt(Cell c) {
    auto it = gm->Grid().find(c);
    return it == gm->Grid().end() ? '.' : char(it->second.letter);
  }
  int OverlapAt(Cell c) {
    auto it = gm->Grid().find(c);
    return it == gm->Grid().end() ? 0 : it->second.overlap;
  }

  // Drops the board and starts over with an empty world (for table cases).
  void TearDownBoard() {
    world_.reset();
    world_ = std::make_unique<World>();
    board = nullptr;
    gm = nullptr;
  }

  World& world() { return *world_; }
  std::unique_ptr<World> world_ = std::make_unique<World>();
  GameObject* board = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace qs::game::test
