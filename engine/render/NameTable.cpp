#include "engine/render/NameTable.h"

namespace qs {

NameTable::NameTable() { names_.emplace_back(); }

uint32_t NameTable::Intern(std::string_view name) {
  if (name.empty()) return 0;
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  const auto id = uint32_t(names_.size());
  names_.emplace_back(name);
  ids_.emplace(std::string(name), id);
  return id;
}

const std::string& NameTable::Name(uint32_t id) const { return id < names_.size() ? names_[id] : names_[0]; }

NameTable& TextureNames() {
  static NameTable t;
  return t;
}

NameTable& FontNames() {
  static NameTable t;
  return t;
}

}  // namespace qs
