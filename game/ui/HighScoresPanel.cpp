#include "game/ui/HighScoresPanel.h"

#include <cstdio>

#include "engine/core/Collider.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextStyle.h"
#include "game/audio/SoundManager.h"
#include "game/progress/BestRuns.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {
namespace {
constexpr const char* kBoardKey = "endless_main";
}

HighScoresPanel* HighScoresPanel::Instance() { return SingleInstance<HighScoresPanel>::Get(); }

void HighScoresPanel::ReadFields(FieldReader& f) {
  f("width", width)("height", height)("cornerRadius", cornerRadius)("panelColor", panelColor)(
      "textColor", textColor)("titleFontSize", titleFontSize)("rowFontSize", rowFontSize)(
      "sortingOrder", sortingOrder)("titleText", titleText)("emptyText", emptyText)("hintText", hintText);
}

void HighScoresPanel::OpenBoardOrPanel() {
  if (LeaderboardService::HasPlatformBoard(kBoardKey) || !Instance()) {
    LeaderboardService::ShowNativeLeaderboard(kBoardKey);
    return;
  }
  Instance()->Show();
}

TextLabel* HighScoresPanel::AddLabel(const std::string& name, Vec3 at, float size, bool bold) {
  GameObject* o = world().CreateObject(name, card_.get());
  o->SetLocalPosition(at);
  auto* l = o->AddComponent<TextLabel>();
  l->style.font = kDefaultFont;
  l->style.fontSize = size;
  l->style.bold = bold;
  l->style.hAlign = HAlign::Center;
  l->style.vAlign = VAlign::Middle;
  l->SetColor(textColor);
  l->sortingOrder = sortingOrder + 1;
  return l;
}

void HighScoresPanel::Awake() {
  if (!SingleInstance<HighScoresPanel>::ClaimOrDestroyComponent(*this)) return;
  // The collider covers the card and a little more, in front of the menu's buttons.
  auto* box = gameObject().AddComponent<BoxCollider>();
  box->size = {width, height, 0.2f};
  box->center = {0, 0, -0.5f};
  card_ = world().CreateObject("HighScoresCard", &gameObject())->GetRef();
  card_->SetLocalPosition({0, 0, -0.5f});
  auto* face = card_->AddComponent<RoundedRect>();
  face->width = width;
  face->height = height;
  face->SetAllRadii(cornerRadius);
  face->SetColor(panelColor);
  face->sortingOrder = sortingOrder;
  const float top = height * 0.5f;
  AddLabel("Title", {0, top - 0.6f, -0.01f}, titleFontSize, true)->SetText(titleText);
  const float rowStep = (height - 2.2f) / float(BestRuns::Kept);
  for (std::size_t i = 0; i < BestRuns::Kept; ++i)
    rows_.push_back(AddLabel("Row" + std::to_string(i + 1),
                             {0, top - 1.3f - rowStep * (float(i) + 0.5f), -0.01f}, rowFontSize, false)
                        ->RefTo<TextLabel>());
  AddLabel("Hint", {0, -top + 0.45f, -0.01f}, rowFontSize * 0.85f, false)->SetText(hintText);
  card_->SetActive(false);
  box->SetEnabled(false);
}

void HighScoresPanel::Show() {
  if (!card_) return;
  const std::vector<BestRun> runs = BestRuns::Load();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    TextLabel* l = rows_[i].get();
    if (!l) continue;
    std::string text;
    if (i < runs.size()) {
      char line[96];
      std::snprintf(line, sizeof line, "%zu.   %d points   %d %s   %s", i + 1, runs[i].score, runs[i].words,
                    runs[i].words == 1 ? "word" : "words", runs[i].date.c_str());
      text = line;
    } else if (i == 0) {
      text = emptyText;
    }
    l->SetText(text);
  }
  card_->SetActive(true);
  if (auto* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(true);
  shown_ = true;
}

void HighScoresPanel::Hide() {
  if (card_) card_->SetActive(false);
  if (auto* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
  shown_ = false;
}

std::vector<std::string> HighScoresPanel::RowTexts() const {
  std::vector<std::string> out;
  for (const Ref<TextLabel>& r : rows_)
    if (const TextLabel* l = r.get(); l && !l->style.text.empty()) out.push_back(l->style.text);
  return out;
}

void HighScoresPanel::Update() {
  // The menu closing (its toggle, a restart) takes the panel with it.
  EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  if (shown_ && (!ui || !ui->IsMenuOpen())) Hide();
}

void HighScoresPanel::OnPointerClick() {
  if (!shown_) return;
  SoundManager::Play(SfxID::ButtonUp, 1);
  Hide();
}

void HighScoresPanel::OnDestroy() { SingleInstance<HighScoresPanel>::Release(*this); }

void RegisterHighScoresPanel() { ComponentRegistry::Get().Register<HighScoresPanel>("HighScoresPanel"); }

}  // namespace qs::game
