#include "game/ui/DailyHud.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/daily/DailyChallenge.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::game {

namespace {
void SetLabel(GameObject& root, const std::string& text) {
  for (TextLabel* l : root.GetComponentsInChildren<TextLabel>(true)) l->SetText(text);
}
int RunScore() {
  const EndlessScoreManager* s = EndlessScoreManager::Instance();
  return s ? s->CurrentScore() : 0;
}
}  // namespace

// --- the banner ---

std::string DailyBanner::Text() {
  std::string t = "Daily " + DailyChallenge::RunDay().ToString();
  if (!DailyChallenge::RunIsScored())
    t += "\nreplay, not scored";  // two short lines fit between the score and the best
  return t;
}

void DailyBanner::Start() {
  // The run's start (the board's Start) has decided whether it counts.
  const bool on = DailyChallenge::Active();
  for (GameObject* c : gameObject().Children()) c->SetActive(on);
  if (on) SetLabel(gameObject(), Text());
}

// --- the end screen's lines ---

std::string DailyResult::InfoText() {
  const DailyChallenge::Record r = DailyChallenge::Today();
  std::string t = DailyChallenge::LastFinishedRunScored() ? "Today's daily is in" : "A replay: not scored";
  t += "\nBest daily " + std::to_string(r.best) + "  -  streak " + std::to_string(r.streak) +
       (r.streak == 1 ? " day" : " days");
  return t;
}

void DailyResult::Start() { Show(false); }

void DailyResult::Show(bool on) {
  shown_ = on;
  for (GameObject* c : gameObject().Children()) c->SetActive(on);
  if (!on) return;
  for (GameObject* c : gameObject().Children())
    if (c->name() == "Info") SetLabel(*c, InfoText());
}

void DailyResult::Update() {
  const EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  const bool want = DailyChallenge::Active() && ui && ui->IsGameOverVisible();
  if (want != shown_) Show(want);
}

// --- copy result ---

void CopyResultButton::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f("copiedText", copiedText)("failedText", failedText);
}

bool CopyResultButton::CanPress() const {
  const EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  return DailyChallenge::Active() && ui && ui->IsGameOverVisible();
}

void CopyResultButton::RunAction() {
  const std::string text = DailyChallenge::ResultText(RunScore());
  Platform* p = world().platform();
  const bool copied = p && p->SetClipboardText(text);
  Log::Info(std::string("[Daily] ") + (copied ? "Copied: " : "Not copied (no clipboard): ") + text);
  SetLabel(gameObject(), copied ? copiedText : failedText);
}

void RegisterDailyHud() {
  auto& r = ComponentRegistry::Get();
  r.Register<DailyBanner>("DailyBanner");
  r.Register<DailyResult>("DailyResult");
  r.Register<CopyResultButton>("CopyResultButton");
}

}  // namespace qs::game
