#pragma once
// Interned names for fonts and textures. The render list carries small ids
// instead of strings, so building it allocates nothing once warm and two lists
// compare with plain memory comparisons. Id 0 always means "none".

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs {

class NameTable {
 public:
  NameTable();
  // The id of name, adding it on first sight ("" gives 0).
  uint32_t Intern(std::string_view name);
  // The name of an id ("" for 0 or an unknown id).
  const std::string& Name(uint32_t id) const;
  size_t Size() const { return names_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::string> names_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
};

// Process-wide tables: texture paths (relative to the assets folder) and font names.
NameTable& TextureNames();
NameTable& FontNames();

}  // namespace qs
