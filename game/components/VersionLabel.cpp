#include "game/components/VersionLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextLabel.h"
#include "game/startup/BuildVersion.h"

namespace qs::game {

void VersionLabel::Awake() {
  // Set once, so a plain assignment (SetText's in-place copy of a fresh
  // temporary trips a false GCC 12 -O3 -Wstringop-overflow).
  if (auto* label = gameObject().GetComponent<TextLabel>())
    label->style.text = prefix + std::string(BuildVersion());
  else
    Log::Warning("[VersionLabel] " + gameObject().name() + " has no text label");
}

}  // namespace qs::game
