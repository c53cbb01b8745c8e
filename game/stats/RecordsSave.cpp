#include "game/stats/RecordsSave.h"

#include "engine/core/Settings.h"

namespace qs::game {

namespace {
bool& Changed() {
  static bool changed = false;
  return changed;
}
}  // namespace

void NoteRecordsChanged() { Changed() = true; }

void SaveRecordsIfChanged() {
  if (!Changed()) return;
  Changed() = false;
  Settings().Save();
}

}  // namespace qs::game
