#pragma once
// Which picture a texture id shows. Images read from files never change
// (version 0); an off-screen image (a video's target) gets a new version with
// every change of its pixels. Render lists carry the version of every texture
// they draw, so two lists that are the same in every vertex still differ when
// the picture under them moved on, and a backend that skips unchanged frames
// draws the next video frame.
//
// Main thread only, like the rest of the render side.

#include <cstdint>

namespace qs {

// 0 for an id that never had a changing picture (or has none any more).
uint64_t TextureVersion(uint32_t textureId);
void SetTextureVersion(uint32_t textureId, uint64_t version);

}  // namespace qs
