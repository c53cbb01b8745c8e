#pragma once
// The game's icon: the dark board colour, a three-by-three board of tiles,
// and a word being written across four of them in the score gold.

#include <cstdint>
#include <vector>

namespace qs::icon {

// Rounded: the rounded square, transparent outside it (a desktop or a
// browser's plain icon). Maskable: the whole square filled with the
// background and the board kept inside the middle circle (radius 40% of the
// side) that every launcher's mask leaves whole.
enum class IconShape { Rounded, Maskable };

// size x size RGBA pixels, rows top first.
std::vector<uint8_t> DrawIcon(int size, IconShape shape = IconShape::Rounded);

}  // namespace qs::icon
