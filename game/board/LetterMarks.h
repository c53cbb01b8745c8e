#pragma once
// Shapes that tell a letter's state without its colour, for high contrast:
// a ring round a crossed letter (one used by two words), a slash through a
// preview letter of a word that does not fit the board there. Each mark is
// a child of the letter made on first use and shown or hidden after that.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qs::game {

enum class LetterMark { CrossedRing, MismatchSlash };

// Shows or hides the mark on the letter (made when first shown).
void ShowLetterMark(GameObject& letter, LetterMark mark, bool on, Color color, int sortingOrder);
// The mark is there and shown.
bool LetterMarkShown(const GameObject& letter, LetterMark mark);

}  // namespace qs::game
