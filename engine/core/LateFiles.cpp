#include "engine/core/LateFiles.h"

#include <map>

namespace qs::LateFiles {
namespace {
struct Registry {
  std::map<std::string, State, std::less<>> files;
  uint64_t arrivals = 0;
};
Registry& Files() {
  static Registry r;
  return r;
}
}  // namespace

void Expect(const std::string& path) {
  State& s = Files().files[path];
  if (s == State::NotLate) s = State::Pending;
}

void Arrived(const std::string& path, bool ok) {
  Files().files[path] = ok ? State::Arrived : State::Missing;
  ++Files().arrivals;
}

State StateOf(const std::string& path) {
  const auto it = Files().files.find(path);
  return it == Files().files.end() ? State::NotLate : it->second;
}

uint64_t Arrivals() { return Files().arrivals; }

void Reset() {
  Files().files.clear();
  ++Files().arrivals;
}

}  // namespace qs::LateFiles
