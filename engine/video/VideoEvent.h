#pragma once
// A video player's event: handlers keyed by their owner, so an owner can
// remove its handler and add it again and still be called once. Handlers
// are called in the order they were added, on the main thread; a handler may
// add or remove handlers or stop the player while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace qs {

class VideoPlayer;

template <class... Args>
class VideoEvent {
 public:
  using Handler = std::function<void(VideoPlayer&, Args...)>;

  void Add(const void* owner, Handler h) { handlers_.emplace_back(owner, std::move(h)); }
  void Remove(const void* owner) {
    std::erase_if(handlers_, [&](const auto& e) { return e.first == owner; });
  }
  size_t Count() const { return handlers_.size(); }
  void Fire(VideoPlayer& source, Args... args) const {
    const auto copy = handlers_;
    for (const auto& [owner, h] : copy) h(source, args...);
  }

 private:
  std::vector<std::pair<const void*, Handler>> handlers_;
};

}  // namespace qs
