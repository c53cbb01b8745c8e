#include "game/services/GameServicesCallbackQueue.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/services/GameServicesPump.h"

namespace qs::game {

namespace {

struct Queue {
  // Touched by any thread, under the lock.
  std::mutex lock;
  std::vector<std::pair<std::uintptr_t, GameServicesCallbackQueue::Answer>> arrived;
  // Main thread only.
  std::unordered_map<std::uintptr_t, GameServicesCallbackQueue::Handler> waiting;
  std::uintptr_t nextId = 1;
};

// Never destroyed: a plugin thread may still answer while the process exits,
// and must not find the lock already torn down.
Queue& Q() {
  static Queue* q = new Queue;
  return *q;
}

std::uintptr_t IdOf(void* context) { return reinterpret_cast<std::uintptr_t>(context); }

void Arrive(void* context, GameServicesCallbackQueue::Answer answer) {
  Queue& q = Q();
  std::lock_guard<std::mutex> guard(q.lock);
  q.arrived.emplace_back(IdOf(context), std::move(answer));
}

extern "C" void OnPluginStatus(void* context, const char* status) {
  GameServicesCallbackQueue::Answer answer;
  if (status != nullptr) answer.status = std::string(status);
  Arrive(context, std::move(answer));
}

extern "C" void OnPluginBool(void* context, int success) {
  GameServicesCallbackQueue::Answer answer;
  answer.success = success != 0;
  Arrive(context, std::move(answer));
}

}  // namespace

void* GameServicesCallbackQueue::Expect(Handler handler) {
  Queue& q = Q();
  const std::uintptr_t id = q.nextId++;
  q.waiting.emplace(id, std::move(handler));
  GameServicesPump::EnsureRunning();
  return reinterpret_cast<void*>(id);
}

void GameServicesCallbackQueue::Forget(void* context) { Q().waiting.erase(IdOf(context)); }

QsGameServicesStatusCallback GameServicesCallbackQueue::StatusCallback() { return &OnPluginStatus; }
QsGameServicesBoolCallback GameServicesCallbackQueue::BoolCallback() { return &OnPluginBool; }

std::size_t GameServicesCallbackQueue::Drain() {
  Queue& q = Q();
  std::vector<std::pair<std::uintptr_t, Answer>> batch;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    batch.swap(q.arrived);
  }
  std::size_t ran = 0;
  for (auto& [id, answer] : batch) {
    auto it = q.waiting.find(id);
    if (it == q.waiting.end()) continue;
    // Taken out before it runs: the handler may start new requests.
    Handler handler = std::move(it->second);
    q.waiting.erase(it);
    if (handler) handler(answer);
    ++ran;
  }
  return ran;
}

std::size_t GameServicesCallbackQueue::Waiting() { return Q().waiting.size(); }

}  // namespace qs::game
