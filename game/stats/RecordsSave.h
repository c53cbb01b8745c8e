#pragma once
// The statistics and the daily run's counters change on every word; they
// are written with the settings when a run ends and whenever the app is
// paused or quits, the moments the run itself is written, rather than on
// every move. So a kill loses at most what the run in flight lost too.

namespace qs::game {

void NoteRecordsChanged();
// Saves the settings when a record changed since the last save.
void SaveRecordsIfChanged();

}  // namespace qs::game
