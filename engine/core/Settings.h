#pragma once
// The game's settings store: one per process, kept in the current data
// folder. Loaded on first use; the app (and tests) point it at a folder.

#include <filesystem>

#include "engine/core/SettingsStore.h"

namespace qs {

// The store of the current data folder (CurrentDataPaths().data), loaded on first use.
SettingsStore& Settings();
// Drops the loaded store once its saves are on disk; the next Settings()
// reads the current data folder again.
void ReloadSettings();
// Waits until the loaded store's saves are on disk (app pause and quit call
// it: a phone app sent away may be killed without notice). Loads nothing;
// returns whether the last write worked, true when there was none.
bool FlushSettings();

}  // namespace qs
