#pragma once
// Finding interface parts by name: the first object, in hierarchy order
// (the root itself first), whose name is any of the given names. At each
// object every name is tried, so the hierarchy decides between names, not
// the order of the list.

#include <initializer_list>
#include <string_view>

#include "engine/core/GameObject.h"

namespace qs::game {

inline GameObject* FindFirstNamed(GameObject& root, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (root.name() == n) return &root;
  for (GameObject* c : root.Children())
    if (GameObject* hit = FindFirstNamed(*c, names)) return hit;
  return nullptr;
}

}  // namespace qs::game
