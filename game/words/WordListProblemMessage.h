#pragma once
// What the player sees when no word list can be played: without words no
// card is ever dealt, and an empty board with no word to place says
// nothing. A plate with a short message stands in front of the board.

namespace qs {
class World;
}

namespace qs::game {

// The name of the message's object (tests and tools look for it).
inline constexpr const char* kWordListProblemObject = "WordListProblemMessage";

// Shows the message in front of the main camera, once per scene.
void ShowWordListProblemMessage(World& world);

}  // namespace qs::game
