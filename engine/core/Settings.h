#pragma once
// The game's settings store: one per process, kept in the current data
// folder. Loaded on first use; the app (and tests) point it at a folder.

#include <filesystem>

#include "engine/core/SettingsStore.h"

namespace qs {

// The store of the current data folder (CurrentDataPaths().data), loaded on first use.
SettingsStore& Settings();
// Drops the loaded store; the next Settings() reads the current data folder again.
void ReloadSettings();

}  // namespace qs
