#include "app/Autoplay.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/World.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::app {

using game::GameManager;

namespace {

struct PathSearch {
  const GameManager& gm;
  const std::u16string& word;
  std::vector<Cell> path, best;
  std::set<Cell> used;
  int bestOverlaps = -1;
  int steps = 0;

  // Depth-first over every simple path, keeping the one with most overlaps.
  // The step budget keeps a pathological board from stalling a frame.
  void From(Cell c, size_t idx, int overlaps) {
    if (++steps > 20000) return;
    if (!gm.IsCellAllowed(c) || used.count(c)) return;
    auto it = gm.Grid().find(c);
    int gained = 0;
    if (it != gm.Grid().end()) {
      if (it->second.letter != word[idx]) return;
      gained = 1;
    }
    used.insert(c);
    path.push_back(c);
    if (idx + 1 == word.size()) {
      if (overlaps + gained > bestOverlaps) {
        bestOverlaps = overlaps + gained;
        best = path;
      }
    } else {
      static constexpr Cell kDirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
      for (const Cell& d : kDirs) From(c + d, idx + 1, overlaps + gained);
    }
    path.pop_back();
    used.erase(c);
  }
};

}  // namespace

std::vector<Cell> Autoplay::FindPath(World&, const std::u16string& word) {
  GameManager* gm = GameManager::Instance();
  if (!gm || word.empty()) return {};
  PathSearch s{*gm, word, {}, {}, {}, -1, 0};
  for (const Cell& c : gm->BoardCells()) s.From(c, 0, 0);
  return s.best;
}

std::optional<ScriptCommand> Autoplay::NextAction(World& world) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return std::nullopt;
  // While the screen fader covers the board (a level change), nothing can be played.
  if (game::hooks::ScreenTransitionRunning()) return std::nullopt;
  ScriptCommand c{};
  if (gm->IsGameOverStateActive() || gm->IsGameFinished()) {
    // Give the end of the run time to play out, then go on.
    if (++idleFrames_ < 180) return std::nullopt;
    idleFrames_ = 0;
    ++restarts_;
    // An end screen offers play again; without one a tap anywhere restarts.
    auto* ui = game::EndlessWorldUiController::Instance();
    if (ui && ui->IsGameOverVisible())
      if (auto* again = world.FindObjectOfType<game::PlayAgainButton>()) {
        c.kind = ScriptCommand::Kind::PressObject;
        c.file = again->gameObject().name();
        return c;
      }
    c.kind = ScriptCommand::Kind::PressScreen;
    c.point = world.ScreenSize() * 0.5f;
    return c;
  }
  if (gm->IsExternalInputBlocked()) return std::nullopt;
  // The board wants a tile now, so that comes first.
  if (gm->IsInActivationMode()) {
    std::vector<game::ActivationIndicator*> inds;
    for (auto* i : world.FindObjectsOfType<game::ActivationIndicator>())
      if (!i->IsActivated() && !i->IsDestroyRequested()) inds.push_back(i);
    if (inds.empty()) return std::nullopt;
    c.kind = ScriptCommand::Kind::Tap;
    c.cells = {inds[rng_() % inds.size()]->Cell()};
    return c;
  }
  if (gm->IsDrawing() && world.input().PointerHeld()) return std::nullopt;
  if (gm->CurrentWord()) {
    std::vector<Cell> path = FindPath(world, *gm->CurrentWord());
    if (!path.empty()) {
      c.kind = ScriptCommand::Kind::Drag;
      c.cells = std::move(path);
      ++moves_;
      return c;
    }
  }
  game::WordSelector* ws = game::WordSelector::Instance();
  if (!ws) return std::nullopt;
  std::vector<game::WordCard*> cards = ws->Cards();
  for (size_t i = 0; i < cards.size(); ++i) {
    game::WordCard* card = cards[i];
    if (card == ws->SelectedCard() || !card->IsInteractable() || card->IsCrossShown()) continue;
    if (FindPath(world, card->Word()).empty()) continue;
    c.kind = ScriptCommand::Kind::TapCard;
    c.count = long(i);
    return c;
  }
  return std::nullopt;
}

void Autoplay::BeforeFrame(World& world) {
  if (current_) {
    if (current_->BeforeFrame(world)) return;
    current_.reset();
    // Let the move's animations start before judging the board again.
    idleFrames_ = -6;
  }
  if (idleFrames_ < 0) {
    ++idleFrames_;
    return;
  }
  if (std::optional<ScriptCommand> next = NextAction(world)) {
    Script s;
    s.commands.push_back(std::move(*next));
    if (s.commands[0].kind == ScriptCommand::Kind::PressScreen) {
      ScriptCommand release{};
      release.kind = ScriptCommand::Kind::Release;
      s.commands.push_back(release);
    }
    current_.emplace(std::move(s), hooks_);
    current_->BeforeFrame(world);
  }
}

}  // namespace qs::app
