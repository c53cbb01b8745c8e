#include "game/ui/StatisticsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/options/PlayerOptions.h"
#include "game/stats/PlayerStats.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

StatisticsPanel* StatisticsPanel::Instance() { return SingleInstance<StatisticsPanel>::Get(); }

void StatisticsPanel::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f.ComponentRef("linesText", linesText);
}

void StatisticsPanel::Awake() {
  if (!SingleInstance<StatisticsPanel>::ClaimOrDestroyComponent(*this)) return;
  MenuCard::Awake();
  if (!linesText)
    if (GameObject* root = content.get())
      if (GameObject* l = FindFirstNamed(*root, {"Lines"}))
        if (TextLabel* t = l->GetComponent<TextLabel>()) linesText = t->RefTo<TextLabel>();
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
  s += line("Best streak", std::to_string(v.bestStreak));
  s.pop_back();  // no empty line under the last figure
  return s;
}

void StatisticsPanel::Opened() {
  if (TextLabel* l = linesText.get()) {
    l->SetText(Lines());
    if (baseFontSize_ <= 0) baseFontSize_ = l->style.fontSize;
    l->style.fontSize = baseFontSize_ * PlayerOptions::TextScale();
  }
  waitForPress_ = true;
}

void StatisticsPanel::WhileOpen(const Input& in) {
  if (in.PointerPressed()) waitForPress_ = false;
  if (!waitForPress_ && in.PointerReleased()) {
    SoundManager::Play(SfxID::ButtonUp, 1);
    Close();
  }
}

void RegisterStatisticsPanel() { ComponentRegistry::Get().Register<StatisticsPanel>("StatisticsPanel"); }

}  // namespace qs::game
