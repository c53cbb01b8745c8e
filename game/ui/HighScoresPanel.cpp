#include "game/ui/HighScoresPanel.h"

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

TextLabel* HighScoresPanel::AddLabel(const std::string& name, Vec3 at, float size, bool bold, HAlign align) {
  GameObject* o = world().CreateObject(name, card_.get());
  o->SetLocalPosition(at);
  auto* l = o->AddComponent<TextLabel>();
  l->style.font = kDefaultFont;
  l->style.fontSize = size;
  l->style.bold = bold;
  l->style.hAlign = align;
  l->style.vAlign = VAlign::Middle;
  l->SetColor(textColor);
  l->sortingOrder = sortingOrder + 1;
  return l;
}

namespace {
// Larger than the menu's view at any window shape the layout fits.
constexpr Vec2 kBackdropSize{16, 26};
}  // namespace

void HighScoresPanel::Awake() {
  if (!SingleInstance<HighScoresPanel>::ClaimOrDestroyComponent(*this)) return;
  // The collider covers the whole view in front of the menu's buttons, as
  // the dimmed backdrop does: a tap anywhere closes the panel and reaches
  // nothing under it, like the menu's other cards.
  auto* box = gameObject().AddComponent<BoxCollider>();
  box->size = {kBackdropSize.x, kBackdropSize.y, 0.2f};
  box->center = {0, 0, -0.5f};
  card_ = world().CreateObject("HighScoresCard", &gameObject())->GetRef();
  card_->SetLocalPosition({0, 0, -0.5f});
  GameObject* backdrop = world().CreateObject("Backdrop", card_.get());
  backdrop->SetLocalPosition({0, 0, 0.05f});
  auto* dim = backdrop->AddComponent<RoundedRect>();
  dim->width = kBackdropSize.x;
  dim->height = kBackdropSize.y;
  dim->SetColor({0, 0, 0, 0.6f});
  dim->sortingOrder = sortingOrder - 1;
  auto* face = card_->AddComponent<RoundedRect>();
  face->width = width;
  face->height = height;
  face->SetAllRadii(cornerRadius);
  face->SetColor(panelColor);
  face->sortingOrder = sortingOrder;
  const float top = height * 0.5f;
  AddLabel("Title", {0, top - 0.6f, -0.01f}, titleFontSize, true)->SetText(titleText);
  const float rowStep = (height - 2.2f) / float(BestRuns::Kept);
  // The right edges of the columns, as shares of the half width.
  constexpr float kRightEdges[kColumns] = {-0.72f, -0.14f, 0.34f, 0.86f};
  for (std::size_t i = 0; i < BestRuns::Kept; ++i) {
    const float y = top - 1.3f - rowStep * (float(i) + 0.5f);
    std::array<Ref<TextLabel>, kColumns> row;
    for (int c = 0; c < kColumns; ++c)
      row[size_t(c)] = AddLabel("Row" + std::to_string(i + 1) + "_" + std::to_string(c),
                                {kRightEdges[c] * width * 0.5f, y, -0.01f}, rowFontSize, false, HAlign::Right)
                           ->RefTo<TextLabel>();
    rows_.push_back(row);
  }
  empty_ =
      AddLabel("Empty", {0, top - 1.3f - rowStep * 0.5f, -0.01f}, rowFontSize, false)->RefTo<TextLabel>();
  AddLabel("Hint", {0, -top + 0.45f, -0.01f}, rowFontSize * 0.85f, false)->SetText(hintText);
  card_->SetActive(false);
  box->SetEnabled(false);
}

void HighScoresPanel::Show() {
  if (!card_) return;
  const std::vector<BestRun> runs = BestRuns::Load();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    std::array<std::string, kColumns> cells;
    if (i < runs.size()) {
      const BestRun& r = runs[i];
      cells = {std::to_string(i + 1) + ".", std::to_string(r.score) + " points",
               std::to_string(r.words) + (r.words == 1 ? " word" : " words"), r.date};
    }
    for (int c = 0; c < kColumns; ++c)
      if (TextLabel* l = rows_[i][size_t(c)].get()) l->SetText(cells[size_t(c)]);
  }
  if (TextLabel* l = empty_.get()) l->SetText(runs.empty() ? emptyText : std::string());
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
  for (const auto& row : rows_) {
    std::string line;
    for (const Ref<TextLabel>& r : row)
      if (const TextLabel* l = r.get(); l && !l->style.text.empty())
        line += (line.empty() ? "" : "   ") + l->style.text;
    if (!line.empty()) out.push_back(line);
  }
  if (const TextLabel* l = empty_.get(); l && !l->style.text.empty()) out.push_back(l->style.text);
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
