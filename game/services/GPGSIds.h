#pragma once
// The ids that the Android game-services console issued for our achievements
// and leaderboard, kept here as the reference copy. Nothing reads them at run
// time: the ids reach the game through the scene's configuration entries, so
// filling them in here alone changes nothing. Empty until the console project
// exists.

namespace qs::game {

struct GPGSIds {
  static constexpr const char* achievement_30_points = "";
  static constexpr const char* achievement_60_points = "";
  static constexpr const char* achievement_100_points = "";
  static constexpr const char* achievement_150_points = "";
  static constexpr const char* achievement_whole_board_clear = "";
  static constexpr const char* achievement_3_letters_out = "";
  static constexpr const char* achievement_4_letters_out = "";
  static constexpr const char* achievement_5_letters_out = "";
  static constexpr const char* achievement_whole_word_out = "";
  static constexpr const char* achievement_overflow = "";
  static constexpr const char* leaderboard_quillsonginfinity = "";
};

}  // namespace qs::game
