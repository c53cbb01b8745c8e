#include "app/GameProbe.h"

#include <cmath>
#include <fstream>

#include "app/ProgressDump.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Files.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/levels/UIManager.h"
#include "game/progress/BarManager.h"
#include "game/progress/BestRuns.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/services/EndlessAchievementService.h"
#include "game/services/EndlessAchievementType.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DrawnBounds.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/HighScoresPanel.h"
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

// Where a press lands on an object: the centre of its screen rectangle, or of
// its collider seen through the main camera.
std::optional<Vec2> PressPointOf(World& world, GameObject& o) {
  if (RectTransform* rt = o.GetComponent<RectTransform>()) {
    const Rect r = rt->ScreenRect();
    return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  Collider* col = o.GetComponent<Collider>();
  Camera* cam = world.MainCamera();
  if (!col || !cam) return std::nullopt;
  Vec3 local{0, 0, 0};
  if (auto* b = dynamic_cast<BoxCollider*>(col))
    local = b->center;
  else if (auto* b2 = dynamic_cast<BoxCollider2D*>(col))
    local = {b2->offset.x, b2->offset.y, 0};
  else if (auto* c2 = dynamic_cast<CircleCollider2D*>(col))
    local = {c2->offset.x, c2->offset.y, 0};
  return cam->WorldToScreenPoint(o.TransformPoint(local));
}

}  // namespace

std::optional<Vec2> ObjectToScreen(World& world, const std::string& name, std::string& why) {
  bool inactive = false;
  for (const auto& o : world.Objects()) {
    if (o->name() != name || o->IsDestroyRequested()) continue;
    if (!o->activeInHierarchy()) {
      inactive = true;
      continue;
    }
    if (auto p = PressPointOf(world, *o)) return p;
    why = "\"" + name + "\" has no collider or screen button to press";
    return std::nullopt;
  }
  why = inactive ? "\"" + name + "\" is not active" : "no object named \"" + name + "\"";
  return std::nullopt;
}

std::optional<Vec2> MenuToggleToScreen(World& world, std::string& why) {
  game::EndlessWorldUiController* ui = game::EndlessWorldUiController::Instance();
  Button* b = ui ? ui->ToggleButton() : nullptr;
  if (!b || !b->gameObject().activeInHierarchy()) {
    why = "this scene has no menu toggle";
    return std::nullopt;
  }
  if (auto p = PressPointOf(world, b->gameObject())) return p;
  why = "the menu toggle has no screen rectangle";
  return std::nullopt;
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

// The first level's finger: the tutorial's step and what it points at.
void DumpTutorial(World& world, nlohmann::json& j) {
  game::TutorialManager* t = game::TutorialManager::Find(world);
  if (!t) return;
  const char* pointing = t->Pointing();
  j["tutorial"] = {{"step", game::ToString(t->State())},
                   {"pointing", pointing ? nlohmann::json(pointing) : nlohmann::json(nullptr)}};
}

// The endless interface: menu, end screen, theme and the audio switches.
void DumpUi(nlohmann::json& j) {
  game::EndlessWorldUiController* ui = game::EndlessWorldUiController::Instance();
  if (!ui) return;
  nlohmann::json buttons = nlohmann::json::array();
  const int theme = ui->PickedThemeIndex();
  for (const auto& ref : ui->BackgroundColorButtons()) {
    game::EndlessMenuBackgroundColorButton* b = ref.get();
    if (!b) continue;
    buttons.push_back({{"name", b->gameObject().name()}, {"night", b->IsNightModeTheme()}});
  }
  // Without a sound manager the switches are what the settings store holds.
  game::SoundManager* sm = game::SoundManager::I();
  const int soundKey = Settings().GetInt("SoundOn", 1);
  const bool soundOn = sm ? sm->GetIsSfxOn() : soundKey == 1;
  const bool musicOn = sm ? sm->GetIsMusicOn() : Settings().GetInt("MusicOn", soundKey) == 1;
  Camera* cam = ui->GameplayCamera();
  j["ui"] = {{"menuOpen", ui->IsMenuOpen()},
             {"gameOverVisible", ui->IsGameOverVisible()},
             {"tutorialVisible", ui->IsTutorialVisible()},
             {"nightMode", ui->IsNightModeEnabled()},
             {"theme", theme},
             {"themeButtons", buttons},
             {"musicOn", musicOn},
             {"soundOn", soundOn},
             {"cameraY", cam ? cam->gameObject().Position().y : 0.0f}};
  // The device's best runs, best first, whether or not the panel shows them.
  nlohmann::json runs = nlohmann::json::array();
  for (const game::BestRun& r : game::BestRuns::Load())
    runs.push_back({{"score", r.score}, {"words", r.words}, {"date", r.date}});
  const game::HighScoresPanel* panel = game::HighScoresPanel::Instance();
  j["ui"]["highScoresVisible"] = panel && panel->IsShown();
  j["ui"]["highScores"] = runs;
}

nlohmann::json RectJson(const Rect& r) { return nlohmann::json::array({r.x, r.y, r.w, r.h}); }

// A world box as the main camera shows it, in pixels (bottom-left origin).
Rect OnScreen(const Camera& cam, const Rect& w) {
  const Vec2 a = cam.WorldToScreenPoint({w.x, w.y, 0}), b = cam.WorldToScreenPoint({w.x + w.w, w.y + w.h, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Where what the player reads and taps is on screen: the window, its safe
// area and one rectangle per item.
void DumpLayout(World& world, nlohmann::json& j) {
  Camera* cam = world.MainCamera();
  if (!cam) return;
  const Vec2 screen = cam->Screen();
  const Rect safe = world.platform() ? world.platform()->SafeArea() : Rect{0, 0, screen.x, screen.y};
  nlohmann::json items = nlohmann::json::array();
  auto add = [&](const std::string& name, const std::optional<Rect>& worldBox) {
    if (worldBox) items.push_back({{"name", name}, {"rect", RectJson(OnScreen(*cam, *worldBox))}});
  };
  auto addScreen = [&](const std::string& name, Button* b) {
    if (!b || !b->gameObject().activeInHierarchy()) return;
    if (RectTransform* rt = b->gameObject().GetComponent<RectTransform>())
      items.push_back({{"name", name}, {"rect", RectJson(rt->ScreenRect())}});
  };
  if (auto* bar = world.FindObjectOfType<game::BarManager>())
    add("bar", game::DrawnBounds(bar->gameObject()));
  if (game::EndlessScoreManager* s = game::EndlessScoreManager::Instance()) {
    if (TextLabel* t = s->scoreText.get()) add("score", game::DrawnBounds(*t));
    if (RoundedRect* r = s->highScoreBackgroundRect.get()) add("best", game::DrawnBounds(r->gameObject()));
  }
  game::EndlessWorldUiController* ui = game::EndlessWorldUiController::Instance();
  if (ui) addScreen("menuToggle", ui->ToggleButton());
  if (game::UIManager* lm = game::UIManager::Instance()) addScreen("menuToggle", lm->menuToggleButton.get());
  if (game::WordSelector* ws = game::WordSelector::Instance()) {
    int i = 0;
    for (game::WordCard* c : ws->Cards())
      add("card" + std::to_string(i++), game::DrawnBounds(c->gameObject()));
  }
  if (Tilemap* map = world.FindObjectOfType<Tilemap>()) add("board", game::DrawnBounds(map->gameObject()));
  if (ui && ui->IsMenuOpen())
    if (GameObject* menu = ui->MenuRoot())
      for (GameObject* child : menu->Children())
        if (child->activeInHierarchy() && child->GetComponent<Collider>())
          add(child->name(), game::DrawnBounds(*child));
  j["layout"] = {{"window", {screen.x, screen.y}}, {"safeArea", RectJson(safe)}, {"items", std::move(items)}};
}

// The tutorial panel's video: the last failure's reason, or null.
void DumpVideo(nlohmann::json& j) {
  game::EndlessWorldUiController* ui = game::EndlessWorldUiController::Instance();
  if (!ui) return;
  VideoPlayer* p = ui->TutorialVideoPlayer();
  const std::string& error = ui->TutorialVideoError();
  j["video"] = {{"prepared", p && p->isPrepared()},
                {"playing", p && p->isPlaying()},
                {"frame", p ? p->frame() : -1},
                {"error", error.empty() ? nlohmann::json(nullptr) : nlohmann::json(error)}};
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
  DumpTutorial(world, j);
  DumpUi(j);
  DumpVideo(j);
  DumpOptions(j);
  DumpDaily(j);
  DumpStats(j);
  DumpLayout(world, j);
  j["savePending"] = game::SaveManager::HasPendingSnapshot();
  // What the file holds once the writes handed over so far have landed.
  game::SaveManager::FinishWrites();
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
  h.objectToScreen = ObjectToScreen;
  h.menuToggleToScreen = MenuToggleToScreen;
  h.dump = WriteStateDump;
  h.screenshot = [platform](World&, const std::string& file) {
    return platform && platform->SaveScreenshot(file);
  };
  return h;
}

}  // namespace qs::app
