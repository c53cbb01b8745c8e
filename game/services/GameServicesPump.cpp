#include "game/services/GameServicesPump.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/GameServicesCallbackQueue.h"

namespace qs::game {

void GameServicesPump::EnsureRunning() {
  World* world = World::Current();
  if (world == nullptr || world->FindObjectOfType<GameServicesPump>(true) != nullptr) return;
  GameObject* object = world->CreateObject(kObjectName);
  object->AddComponent<GameServicesPump>();
  world->DontDestroyOnLoad(object);
}

void GameServicesPump::Update() { GameServicesCallbackQueue::Drain(); }

}  // namespace qs::game
