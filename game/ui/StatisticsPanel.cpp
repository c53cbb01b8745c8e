#include "game/ui/StatisticsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/options/PlayerOptions.h"
#include "game/stats/PlayerStats.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

StatisticsPanel* StatisticsPanel::Instance() { return SingleInstance<StatisticsPanel>::Get(); }

void StatisticsPanel::ReadFields(FieldReader& f) {
  f.ObjectRef("content", content).ComponentRef("linesText", linesText);
}

void StatisticsPanel::Awake() {
  if (!SingleInstance<StatisticsPanel>::ClaimOrDestroyComponent(*this)) return;
  if (!content)
    if (GameObject* c = FindFirstNamed(gameObject(), {"Content"})) content = c->GetRef();
  if (!linesText)
    if (GameObject* root = content.get())
      if (GameObject* l = FindFirstNamed(*root, {"Lines"}))
        if (TextLabel* t = l->GetComponent<TextLabel>()) linesText = t->RefTo<TextLabel>();
  if (GameObject* c = content.get()) c->SetActive(false);
}

void StatisticsPanel::OnDestroy() { SingleInstance<StatisticsPanel>::Release(*this); }

std::string StatisticsPanel::Lines() {
  const PlayerStats::View v = PlayerStats::Read();
  auto line = [](const char* name, const std::string& value) {
    return std::string(name) + "  " + value + "\n";
  };
  std::string s;
  s += line("Runs played", std::to_string(v.runs));
  s += line("Best score", std::to_string(v.best));
  s += line("Average score", std::to_string(v.average));
  s += line("Words placed", std::to_string(v.words));
  s += line("Longest word", v.longestWord.empty() ? std::string("-") : v.longestWord);
  s += line("Tiles unlocked", std::to_string(v.tiles));
  s += line("Levels won", std::to_string(v.levelsWon));
  s += line("Daily streak", std::to_string(v.streak));
  s += "Best streak  " + std::to_string(v.bestStreak);
  return s;
}

void StatisticsPanel::Open() {
  if (open_) return;
  if (TextLabel* l = linesText.get()) {
    l->SetText(Lines());
    if (baseFontSize_ <= 0) baseFontSize_ = l->style.fontSize;
    l->style.fontSize = baseFontSize_ * PlayerOptions::TextScale();
  }
  if (GameObject* c = content.get()) c->SetActive(true);
  open_ = true;
  waitForPress_ = true;
}

void StatisticsPanel::Close() {
  if (!open_) return;
  open_ = false;
  if (GameObject* c = content.get()) c->SetActive(false);
}

void StatisticsPanel::Update() {
  if (!open_) return;
  EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  if (!ui || !ui->IsMenuOpen() || ui->IsGameOverVisible()) {
    Close();
    return;
  }
  const Input& in = world().input();
  if (in.PointerPressed()) waitForPress_ = false;
  if (!waitForPress_ && in.PointerReleased()) {
    SoundManager::Play(SfxID::ButtonUp, 1);
    Close();
  }
}

void RegisterStatisticsPanel() { ComponentRegistry::Get().Register<StatisticsPanel>("StatisticsPanel"); }

}  // namespace qs::game
