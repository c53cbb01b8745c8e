#pragma once
// The shipped music playlist, in order, as assets/audio/music/playlist.txt lists it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qs::test {

inline std::vector<std::string> ShippedPlaylist() {
  std::ifstream f(std::filesystem::path(QS_ASSETS_DIR) / "audio" / "music" / "playlist.txt");
  std::vector<std::string> out;
  for (std::string line; std::getline(f, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace qs::test
