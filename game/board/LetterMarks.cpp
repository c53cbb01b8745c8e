#include "game/board/LetterMarks.h"

#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"

namespace qs::game {

namespace {

const char* NameOf(LetterMark m) { return m == LetterMark::CrossedRing ? "CrossedRing" : "MismatchSlash"; }

GameObject* Find(const GameObject& letter, LetterMark m) {
  for (GameObject* c : letter.Children())
    if (c->name() == NameOf(m)) return c;
  return nullptr;
}

GameObject* Make(GameObject& letter, LetterMark m, Color color, int order) {
  GameObject* o = letter.world().CreateObject(NameOf(m), &letter);
  auto* r = o->AddComponent<RoundedRect>();
  r->sortingOrder = order;
  r->SetColor(color);
  if (m == LetterMark::CrossedRing) {
    // Inside the plate's edge, outside the glyph.
    o->SetLocalPosition({0, 0, -0.015f});
    r->width = r->height = 0.74f;
    r->thickness = 0.07f;
    r->SetAllRadii(0.2f);
  } else {
    // A slash from lower left to upper right across the glyph.
    o->SetLocalPosition({0, 0.02f, -0.02f});
    o->SetLocalEulerAngles({0, 0, 38});
    r->width = 0.9f;
    r->height = 0.08f;
    r->SetAllRadii(0.04f);
  }
  return o;
}

}  // namespace

void ShowLetterMark(GameObject& letter, LetterMark m, bool on, Color color, int sortingOrder) {
  GameObject* o = Find(letter, m);
  if (!o) {
    if (!on) return;
    o = Make(letter, m, color, sortingOrder);
  }
  if (auto* r = o->GetComponent<RoundedRect>()) {
    r->SetColor(color);
    r->sortingOrder = sortingOrder;
  }
  if (o->activeSelf() != on) o->SetActive(on);
}

bool LetterMarkShown(const GameObject& letter, LetterMark m) {
  const GameObject* o = Find(letter, m);
  return o && o->activeInHierarchy();
}

}  // namespace qs::game
