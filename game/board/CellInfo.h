#pragma once
// One occupied board cell: the letter, its object and how often it was used.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

struct CellInfo {
  char16_t letter = 0;         // upper case
  Ref<GameObject> go;          // the placed letter object
  int32_t overlap = 1;         // uses so far; the use that would make it 3 removes the letter
  Ref<TextLabel> letterLabel;  // the letter's text label inside go
  Ref<TextLabel> countLabel;   // the count label (always empty text)
};

}  // namespace qs::game
