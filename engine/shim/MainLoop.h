#pragma once
// Who drives the frames. On a desktop or a phone the program loops itself:
// RunMainLoop calls frame until it returns false, then returns. In a browser
// the page must get control back between frames: the browser calls frame
// once per animation frame, and RunMainLoop never returns to its caller; the
// caller's stack (and everything on it) stays alive for the frames, as the
// browser's main loop keeps it.
//
// kHostPacesFrames: the host calls at the display's rate, so the frame must
// not sleep to cap its rate.

#include <functional>

namespace qs {

#ifdef __EMSCRIPTEN__
inline constexpr bool kHostPacesFrames = true;
#else
inline constexpr bool kHostPacesFrames = false;
#endif

void RunMainLoop(std::function<bool()> frame);

}  // namespace qs
