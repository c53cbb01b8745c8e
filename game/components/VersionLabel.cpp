#include "game/components/VersionLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextLabel.h"
#include "game/startup/BuildVersion.h"

namespace qs::game {

void VersionLabel::Awake() {
  if (auto* label = gameObject().GetComponent<TextLabel>())
    label->SetText(prefix + std::string(BuildVersion()));
  else
    Log::Warning("[VersionLabel] " + gameObject().name() + " has no text label");
}

}  // namespace qs::game
