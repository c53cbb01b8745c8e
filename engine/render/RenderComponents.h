#pragma once
// Registers the drawables and the screen-interface components for scene files.

namespace qs {
void RegisterRenderComponents();
}
