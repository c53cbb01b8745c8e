#pragma once
// The options for every player: high contrast, reduced motion and larger
// text. Kept in the settings (saved when changed) and applied at once to
// the scene playing, and at every scene start.
//  - High contrast: crossed letters carry a ring and a word that does not
//    fit the board strikes its letters through, so neither depends on colour
//    alone; texts that sit on light or mid-tone shapes get the darkest or
//    lightest ink.
//  - Reduced motion: punches, shakes and overshooting springs keep still
//    (the tween manager's reduced motion), the end screen's status stops
//    rocking and the camera's slides take half the time.
//  - Larger text: card words, board letters and the statistics card's
//    lines are drawn one step (a sixth) larger.

namespace qs {
class World;
}

namespace qs::game {

enum class PlayerOption { HighContrast, ReducedMotion, LargerText };

class PlayerOptions {
 public:
  static constexpr const char* kHighContrastKey = "Option_HighContrast";
  static constexpr const char* kReducedMotionKey = "Option_ReducedMotion";
  static constexpr const char* kLargerTextKey = "Option_LargerText";
  // How much larger "larger text" draws.
  static constexpr float kLargerTextScale = 7.0f / 6.0f;

  static bool Get(PlayerOption option);
  // Saves the option and applies it to the scene playing in `world`.
  static void Set(World& world, PlayerOption option, bool on);
  static bool HighContrast() { return Get(PlayerOption::HighContrast); }
  static bool ReducedMotion() { return Get(PlayerOption::ReducedMotion); }
  static float TextScale() { return Get(PlayerOption::LargerText) ? kLargerTextScale : 1.0f; }
  static float MotionDurationScale() { return ReducedMotion() ? 0.5f : 1.0f; }

  // Every option to what the scene shows (the tween manager, the board, the cards).
  static void ApplyAll(World& world);
};

}  // namespace qs::game
