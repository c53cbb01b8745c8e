#pragma once
// The game's icon: the dark board colour, a three-by-three board of tiles,
// and a word being written across four of them in the score gold.

#include <cstdint>
#include <vector>

namespace qs::icon {

// size x size RGBA pixels, rows top first, transparent outside the rounded square.
std::vector<uint8_t> DrawIcon(int size);

}  // namespace qs::icon
