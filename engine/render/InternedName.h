#pragma once
// The id of a name a drawable carries (its texture, its font), looked up in
// its table again only when the name changed: every drawable adds itself to
// every frame, and hashing its name for that each time was a few per cent of
// the frame. The name is kept in place (no heap), so a drawable that shows
// for the first time in the middle of play still takes no memory; a name
// longer than the room is looked up every time, as before.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/render/NameTable.h"

namespace qs {

class InternedName {
 public:
  uint32_t Of(NameTable& table, std::string_view name) const {
    if (known_ && name.size() == size_ && std::memcmp(name.data(), chars_, size_) == 0) return id_;
    id_ = table.Intern(name);
    known_ = name.size() <= kRoom;
    if (known_) {
      size_ = uint8_t(name.size());
      std::memcpy(chars_, name.data(), name.size());
    }
    return id_;
  }

 private:
  static constexpr size_t kRoom = 47;
  mutable char chars_[kRoom] = {};
  mutable uint8_t size_ = 0;
  mutable bool known_ = false;
  mutable uint32_t id_ = 0;
};

}  // namespace qs
