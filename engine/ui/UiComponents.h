#pragma once
// Registers the screen-interface components for scene files.

namespace qs {
void RegisterUiComponents();
}
