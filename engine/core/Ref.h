#pragma once
// Liveness-checked references. A Ref tests false once its object or component
// has been freed by the world; it never dangles. "Exists" in game rules always
// means such a test.
//
// Objects and components are owned by the world through shared_ptr; a Ref
// holds a weak_ptr, so a stale Ref is harmlessly empty even after the world
// itself is gone.

#include <cstddef>
#include <memory>

namespace qs {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : p_(o.weak()) {}

  // The referenced object, or nullptr once it has been freed. The world keeps
  // the object alive between frames, so the pointer is valid until the next
  // deferred destruction point.
  T* get() const {
    auto sp = p_.lock();
    return sp.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !p_.expired(); }
  bool Alive() const { return !p_.expired(); }
  void reset() { p_.reset(); }

  bool operator==(const Ref& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
  bool operator==(const T* o) const { return get() == o; }
  const std::weak_ptr<T>& weak() const { return p_; }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace qs
