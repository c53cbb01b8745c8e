#pragma once
// A minimal PNG encoder: 8-bit RGBA, no filtering, deflate "stored" blocks.
// The icon is small, so size does not matter and no compression library is
// needed.

#include <cstdint>
#include <string>
#include <vector>

namespace qs::icon {

// rgba holds width * height * 4 bytes, rows top first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// The encoded bytes (exposed for checking the format).
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace qs::icon
