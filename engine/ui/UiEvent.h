#pragma once
// A list of listeners for an interface event. Invoking walks a copy, so a
// listener may add or remove listeners (or destroy the control) safely.

#include <functional>
#include <utility>
#include <vector>

namespace qs {

class UiEvent {
 public:
  using Listener = std::function<void()>;
  UiEvent() = default;
  // A cloned control starts without listeners: they were written for the original.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  // Returns a token for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.emplace_back(++lastToken_, std::move(fn));
    return lastToken_;
  }
  void RemoveListener(int token) {
    std::erase_if(listeners_, [token](const auto& p) { return p.first == token; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke() const {
    auto copy = listeners_;
    for (auto& [token, fn] : copy)
      if (fn) fn();
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastToken_ = 0;
};

}  // namespace qs
