#include "game/ui/MenuCard.h"

#include "engine/core/World.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

void MenuCard::ReadCommonFields(FieldReader& f) { f.ObjectRef("content", content); }

void MenuCard::Awake() {
  if (!content)
    if (GameObject* c = FindFirstNamed(gameObject(), {"Content"})) content = c->GetRef();
  if (GameObject* c = content.get()) c->SetActive(false);
}

void MenuCard::Open() {
  if (open_) return;
  Opened();
  if (GameObject* c = content.get()) c->SetActive(true);
  open_ = true;
}

void MenuCard::Close() {
  if (!open_) return;
  open_ = false;
  if (GameObject* c = content.get()) c->SetActive(false);
}

void MenuCard::Update() {
  if (!open_) return;
  const EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  if (!ui || !ui->IsMenuOpen() || ui->IsGameOverVisible()) {
    Close();
    return;
  }
  WhileOpen(world().input());
}

}  // namespace qs::game
