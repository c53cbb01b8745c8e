#include "engine/core/Settings.h"

#include <memory>

#include "engine/core/DataPaths.h"

namespace qs {
namespace {
std::unique_ptr<SettingsStore>& Slot() {
  static std::unique_ptr<SettingsStore> s;
  return s;
}
}  // namespace

SettingsStore& Settings() {
  auto& s = Slot();
  if (!s) s = std::make_unique<SettingsStore>(CurrentDataPaths().data);
  return *s;
}

void ReloadSettings() { Slot().reset(); }  // the store's destructor flushes

bool FlushSettings() { return Slot() ? Slot()->Flush() : true; }

}  // namespace qs
