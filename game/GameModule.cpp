// Registers the game's component types with the engine's scene loader.
// Game components are added here as they land.
namespace qs::game {
void RegisterGameComponents() {}
}  // namespace qs::game
