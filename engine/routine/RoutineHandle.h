#pragma once
#include <cstdint>

namespace qs {

// Names a started routine. A handle whose routine has finished or was stopped
// is harmlessly stale: stopping it does nothing and Running() is false.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no routine
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace qs
