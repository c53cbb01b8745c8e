#pragma once
// Small components for the engine's demo scene: they exercise objects,
// the lifecycle, routines and the hierarchy without any game code.

namespace qs::demo {
void RegisterDemoComponents();
}
