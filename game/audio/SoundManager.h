#pragma once
// The one place that plays sound (effects with rate limits, the two user
// switches, the music playlist). Every other component plays an effect
// through the static Play.
//
// This is the calling surface the rest of the game codes against; the full
// manager is built on the engine's audio device.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SfxID.h"

namespace qs::game {

class SoundManager : public Component {
 public:
  const char* TypeName() const override { return "SoundManager"; }
  // The live instance, or nullptr.
  static SoundManager* I();
  // Plays an effect through the live instance (nothing when there is none).
  static void Play(SfxID id, float vol = 1.0f);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qs::game
