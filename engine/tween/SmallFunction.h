#pragma once
// A move-only callable with inline storage. Tween setters and callbacks are
// usually lambdas capturing a pointer or two; keeping them inline means that
// starting a tween never touches the heap. Callables that do not fit (or whose
// move can throw) fall back to one heap allocation.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace qs {

template <class Signature, std::size_t Capacity = 32, std::size_t Align = alignof(std::max_align_t)>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity, std::size_t Align>
class SmallFunction<R(Args...), Capacity, Align> {
 public:
  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}

  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
           std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
      SmallFunction(F&& f) {  // NOLINT: implicit on purpose, like std::function
    using Fn = std::remove_cvref_t<F>;
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (f == nullptr) return;
    }
    if constexpr (FitsInline<Fn>()) {
      ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
      ops_ = &kHeapOps<Fn>;
    }
  }

  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  void Reset() noexcept {
    if (ops_) {
      const Ops* ops = ops_;
      ops_ = nullptr;
      ops->destroy(buffer_);
    }
  }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  R operator()(Args... args) { return ops_->call(buffer_, std::forward<Args>(args)...); }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* dst, void* src) noexcept;  // move-constructs into dst and destroys src
    void (*destroy)(void*) noexcept;
  };

  template <class Fn>
  static constexpr bool FitsInline() {
    return sizeof(Fn) <= Capacity && alignof(Fn) <= Align && std::is_nothrow_move_constructible_v<Fn>;
  }

  template <class Fn>
  static constexpr Ops kInlineOps = {
      [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); },
      [](void* dst, void* src) noexcept {
        ::new (dst) Fn(std::move(*static_cast<Fn*>(src)));
        static_cast<Fn*>(src)->~Fn();
      },
      [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); }};

  template <class Fn>
  static constexpr Ops kHeapOps = {
      [](void* p, Args&&... a) -> R { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); },
      [](void* dst, void* src) noexcept { *static_cast<Fn**>(dst) = *static_cast<Fn**>(src); },
      [](void* p) noexcept { delete *static_cast<Fn**>(p); }};

  void MoveFrom(SmallFunction& o) noexcept {
    if (o.ops_) {
      o.ops_->move(buffer_, o.buffer_);
      ops_ = o.ops_;
      o.ops_ = nullptr;
    }
  }

  alignas(Align) unsigned char buffer_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace qs
