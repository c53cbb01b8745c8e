#include "app/GameProbe.h"

#include <fstream>

#include "engine/core/Camera.h"
#include "engine/core/Files.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/services/EndlessAchievementService.h"
#include "game/services/EndlessAchievementType.h"
#include "game/words/LetterPicker.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::app {

using game::GameManager;

std::optional<Vec2> CellToScreen(World& world, Cell cell) {
  Camera* cam = world.MainCamera();
  if (!cam) return std::nullopt;
  if (GameManager* gm = GameManager::Instance()) return cam->WorldToScreenPoint(gm->CellCenterWS(cell, 0));
  Tilemap* map = world.FindObjectOfType<Tilemap>();
  if (!map) return std::nullopt;
  return cam->WorldToScreenPoint(map->GetCellCenterWorld(cell));
}

std::optional<Vec2> CardToScreen(World& world, int index) {
  Camera* cam = world.MainCamera();
  game::WordSelector* ws = game::WordSelector::Instance();
  if (!cam || !ws || index < 0) return std::nullopt;
  std::vector<game::WordCard*> cards = ws->Cards();
  if (size_t(index) >= cards.size()) return std::nullopt;
  return cam->WorldToScreenPoint(cards[size_t(index)]->gameObject().Position());
}

namespace {

nlohmann::json CellJson(Cell c) { return nlohmann::json::array({c.x, c.y}); }

template <class Cells>
nlohmann::json CellsJson(const Cells& cells) {
  nlohmann::json a = nlohmann::json::array();
  for (const Cell& c : cells) a.push_back(CellJson(c));
  return a;
}

void DumpBoard(World& world, nlohmann::json& j) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  j["finished"] = gm->IsGameFinished();
  j["gameOverState"] = gm->IsGameOverStateActive();
  j["activationMode"] = gm->IsInActivationMode();
  j["levelUpPause"] = gm->IsLevelUpPause();
  j["drawing"] = gm->IsDrawing();
  j["currentWord"] = gm->CurrentWord() ? nlohmann::json(game::ToUtf8(*gm->CurrentWord())) : nlohmann::json();
  j["inputBlocked"] = gm->IsExternalInputBlocked();
  j["boardCells"] = CellsJson(gm->BoardCells());
  j["expandedCells"] = CellsJson(gm->ExpandedCells());
  nlohmann::json grid = nlohmann::json::array();
  for (const auto& [cell, ci] : gm->Grid())
    grid.push_back({{"x", cell.x},
                    {"y", cell.y},
                    {"letter", game::ToUtf8(std::u16string(1, ci.letter))},
                    {"overlap", ci.overlap}});
  j["grid"] = grid;
  std::vector<Cell> indicators;
  for (auto* ind : world.FindObjectsOfType<game::ActivationIndicator>())
    if (!ind->IsActivated() && !ind->IsDestroyRequested()) indicators.push_back(ind->Cell());
  j["indicators"] = CellsJson(indicators);
}

void DumpCards(nlohmann::json& j) {
  game::WordSelector* ws = game::WordSelector::Instance();
  if (!ws) return;
  nlohmann::json cards = nlohmann::json::array();
  game::WordCard* selected = ws->SelectedCard();
  for (game::WordCard* c : ws->Cards())
    cards.push_back({{"word", game::ToUtf8(c->Word())},
                     {"crossed", c->IsCrossShown()},
                     {"bold", c->IsBold()},
                     {"selected", c == selected},
                     {"interactable", c->IsInteractable()}});
  j["cards"] = cards;
}

void DumpBar(nlohmann::json& j) {
  GameManager* gm = GameManager::Instance();
  game::BarManager* bar = gm ? gm->BarMgr() : nullptr;
  if (!bar) return;
  j["bar"] = {{"fill", bar->CurrentFill()},
              {"segments", bar->SegmentCount()},
              {"clearPending", bar->IsClearPending()}};
}

void DumpLetters(nlohmann::json& j) {
  game::LetterPicker* lp = game::LetterPicker::Instance();
  if (!lp) return;
  std::u16string bank(lp->Bank().begin(), lp->Bank().end());
  std::u16string remaining(lp->RemainingLetters().begin(), lp->RemainingLetters().end());
  nlohmann::json pool = nlohmann::json::array();
  for (const auto& w : lp->AvailableWords()) pool.push_back(game::ToUtf8(w));
  int minLen = 0, maxLen = 0;
  lp->GetCurrentWordLengthRange(minLen, maxLen);
  j["letters"] = {{"sequence", game::ToUtf8(lp->ActiveLetterBankString())},
                  {"bank", game::ToUtf8(bank)},
                  {"remaining", game::ToUtf8(remaining)},
                  {"pool", pool},
                  {"minLen", minLen},
                  {"maxLen", maxLen},
                  {"progress", lp->BankProgress()}};
}

void DumpScore(nlohmann::json& j) {
  game::EndlessScoreManager* s = game::EndlessScoreManager::Instance();
  if (!s) return;
  j["score"] = {{"current", s->CurrentScore()},
                {"high", s->HighScore()},
                {"celebrated", s->DidCelebrateRecordThisRun()}};
}

// Achievements unlocked on this device (the local records).
void DumpAchievements(nlohmann::json& j) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < game::kEndlessAchievementCount; ++i) {
    const auto type = game::EndlessAchievementType(i);
    if (game::EndlessAchievementService::IsUnlocked(type)) a.push_back(std::string(game::ToString(type)));
  }
  j["achievements"] = a;
}

// The level mode's progress, when its manager is in the game.
void DumpLevel(nlohmann::json& j) {
  game::LevelManager* lm = game::LevelManager::Instance();
  if (!lm) return;
  game::ScreenOverlayFader* fader = game::ScreenOverlayFader::Instance();
  j["level"] = {{"current", lm->CurrentLevelNumber()},
                {"unlocked", lm->HighestLevelUnlocked()},
                {"lastPlayed", Settings().GetInt(game::LevelManager::LastPlayedLevelPrefsKey, 1)},
                {"faderBusy", fader && fader->IsTransitioning()}};
}

}  // namespace

nlohmann::json BuildStateDump(World& world) {
  nlohmann::json j;
  j["scene"] = world.ActiveSceneName();
  j["frame"] = world.time().FrameCount();
  j["time"] = world.time().TimeSinceStart();
  DumpBoard(world, j);
  DumpCards(j);
  DumpBar(j);
  DumpLetters(j);
  DumpScore(j);
  DumpAchievements(j);
  DumpLevel(j);
  j["savePending"] = game::SaveManager::HasPendingSnapshot();
  j["saveFileExists"] = Files::Exists(game::SaveManager::FilePath());
  j["activeTweens"] = world.tweens().ActiveCount();
  return j;
}

bool WriteStateDump(World& world, const std::string& file) {
  const FileStatus st = Files::WriteAllTextAtomic(file, BuildStateDump(world).dump(2) + "\n");
  if (!st.Ok()) Log::Error("Could not write the state dump: " + st.message);
  return st.Ok();
}

ScriptHooks MakeScriptHooks(Platform* platform) {
  ScriptHooks h;
  h.cellToScreen = CellToScreen;
  h.cardToScreen = CardToScreen;
  h.dump = WriteStateDump;
  h.screenshot = [platform](World&, const std::string& file) {
    return platform && platform->SaveScreenshot(file);
  };
  return h;
}

}  // namespace qs::app
