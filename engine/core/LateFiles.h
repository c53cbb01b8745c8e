#pragma once
// Files of the assets folder that are not there at the start but on their
// way: a browser page fetches its music after the first frame, so the first
// frame waits only for what the first scene needs. Whoever fetches them
// names them here first (Expect), then reports each one's arrival (or that
// it could not be had). Loaders ask before they give up on a missing file:
// a file still expected is waited for, not reported missing.
// Paths are relative to the assets folder ("audio/music/01_Track.ogg").
// Main thread only.

#include <cstdint>
#include <string>

namespace qs::LateFiles {

enum class State { NotLate, Pending, Arrived, Missing };

void Expect(const std::string& path);
// The file is in place now (or, with `ok` false, will not come).
void Arrived(const std::string& path, bool ok);
State StateOf(const std::string& path);
inline bool Pending(const std::string& path) { return StateOf(path) == State::Pending; }
// Changes with every arrival: a loader with nothing new to look at skips its walk.
uint64_t Arrivals();
// Forgets every file (tests).
void Reset();

}  // namespace qs::LateFiles
