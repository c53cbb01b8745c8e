#include "game/board/LetterVisuals.h"

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"

namespace qs::game {

Ref<TextLabel> FirstLabel(GameObject& o) {
  TextLabel* l = o.GetComponentInChildren<TextLabel>(true);
  return l ? l->RefTo<TextLabel>() : Ref<TextLabel>();
}

void SetLabelText(TextLabel& label, const std::string& text) { label.SetText(text); }
void SetLabelColor(TextLabel& label, Color c) { label.SetColor(c); }

void SetLetterColor(GameObject& letter, Color c) {
  if (TextLabel* l = letter.GetComponentInChildren<TextLabel>(true)) l->SetColor(c);
}

Color LetterColor(GameObject& letter) {
  TextLabel* l = letter.GetComponentInChildren<TextLabel>(true);
  return l ? l->GetColor() : Color::White();
}

void SetOwnLabelText(GameObject& o, const std::string& text) {
  if (TextLabel* l = o.GetComponent<TextLabel>()) l->SetText(text);
}

void SetFirstSpriteOrder(GameObject& o, int sortingOrder) {
  if (Sprite* s = o.GetComponentInChildren<Sprite>(true)) s->sortingOrder = sortingOrder;
}

Ref<TextLabel> AttachCountLabel(GameObject& letter, const TemplateRef& countTemplate, Color c) {
  if (!countTemplate) return {};
  GameObject* count = SceneLoader::Instantiate(letter.world(), countTemplate, &letter);
  if (!count) return {};
  count->SetLocalPosition({0, 0, -0.02f});
  TextLabel* l = count->GetComponentInChildren<TextLabel>(true);
  if (!l) return {};
  l->SetText("");
  l->SetColor(c);
  return l->RefTo<TextLabel>();
}

}  // namespace qs::game
