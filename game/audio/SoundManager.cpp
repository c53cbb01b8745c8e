#include "game/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

namespace qs::game {

SoundManager* SoundManager::I() { return SingleInstance<SoundManager>::Get(); }

void SoundManager::Play(SfxID id, float vol) {
  SoundManager* s = I();
  if (!s) return;
  (void)id;
  (void)vol;
}

void SoundManager::Awake() {
  if (!SingleInstance<SoundManager>::ClaimOrDestroyObject(*this)) return;
  world().DontDestroyOnLoad(&gameObject());
}

void SoundManager::OnDestroy() {}

}  // namespace qs::game
