#pragma once
// Pictures that never leave the GPU. When the browser's video element fills
// the player's image exactly (the same shape), the page's video worker hands
// the player picture buffers whose bytes are not the picture: the picture is
// the element's current frame, which the renderer uploads straight into the
// image's texture (WebGL texImage2D from the element) when it would have
// uploaded the bytes. The buffers are known by their memory; a buffer is
// forgotten when its worker goes. Browser build only; main thread only.

#include <cstdint>

namespace qs {

void MarkPageVideoBuffer(const uint8_t* data, int video);
void ForgetPageVideoBuffers(int video);
// The page video whose frame a buffer stands for, or 0.
int PageVideoOfBuffer(const uint8_t* data);
// Uploads the element's current frame into the texture bound to
// TEXTURE_2D; false when the video is gone or has no frame.
bool UploadPageVideoFrame(int video);

}  // namespace qs
