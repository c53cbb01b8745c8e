#include "game/words/WordListProblemMessage.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"

namespace qs::game {

void ShowWordListProblemMessage(World& world) {
  if (world.Find(kWordListProblemObject)) return;
  GameObject* root = world.CreateObject(kWordListProblemObject);
  Vec3 at{0, 0, 0};
  float width = 7;
  if (Camera* cam = world.MainCamera()) {
    at = cam->gameObject().Position();
    width = cam->orthographicSize * 1.1f;
  }
  // In front of everything the board draws.
  root->SetPosition({at.x, at.y, at.z + 1});
  constexpr int kSorting = 30000;
  GameObject* plate = world.CreateObject("Plate", root);
  auto* rect = plate->AddComponent<RoundedRect>();
  rect->width = width;
  rect->height = width * 0.42f;
  rect->SetAllRadii(0.3f);
  rect->color = Color{0.10f, 0.12f, 0.18f, 0.94f};
  rect->sortingOrder = kSorting;
  GameObject* text = world.CreateObject("Text", root);
  auto* label = text->AddComponent<TextLabel>();
  label->style.fontSize = width * 0.055f;
  label->style.bold = true;
  label->color = Color{1, 1, 1, 1};
  label->sortingOrder = kSorting + 1;
  label->SetText("The word list could not be read,\nso no cards can be dealt.\n\nPlease reinstall the game.");
}

}  // namespace qs::game
