#pragma once
// Counts every operator new in the process, for benchmarks that report the
// allocations made inside their timed work. Include it in exactly one source
// file of a benchmark binary (it replaces the global operator new/delete).
// The count is per thread: what the timed thread allocated, not what a helper
// (the settings writer) happens to allocate meanwhile.
// The helpers stay out of line so the compiler does not pair the inlined
// malloc/free with new/delete.

#include <cstdint>
#include <cstdlib>
#include <new>

namespace qs::bench {
inline thread_local uint64_t gAllocations = 0;
[[gnu::noinline]] inline void* Allocate(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace qs::bench

void* operator new(std::size_t n) { return qs::bench::Allocate(n); }
void* operator new[](std::size_t n) { return qs::bench::Allocate(n); }
void operator delete(void* p) noexcept { qs::bench::Release(p); }
void operator delete[](void* p) noexcept { qs::bench::Release(p); }
void operator delete(void* p, std::size_t) noexcept { qs::bench::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { qs::bench::Release(p); }
