#pragma once
// Counts every operator new in the process, for benchmarks that report the
// allocations made inside their timed work. Include it in exactly one source
// file of a benchmark binary (it replaces the global operator new/delete).
// The count is per thread: what the timed thread allocated, not what a helper
// (the settings writer) happens to allocate meanwhile.
// The helpers stay out of line so the compiler does not pair the inlined
// malloc/free with new/delete.
//
// A benchmark may also keep the call stacks of the allocations made while
// gTracing is set (at most kMaxTraces of them, kept without touching the
// heap), to print those of the work it decides afterwards it cares about:
// finding where an unwanted allocation comes from is then one run.

#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace qs::bench {
inline thread_local uint64_t gAllocations = 0;

struct AllocTrace {
  static constexpr int kDepth = 40;
  std::size_t bytes = 0;
  int depth = 0;
  void* frames[kDepth];
};
inline constexpr int kMaxTraces = 64;
inline thread_local bool gTracing = false;
inline thread_local int gTraceCount = 0;
inline thread_local AllocTrace gTraces[kMaxTraces];

[[gnu::noinline]] inline void Trace(std::size_t n) {
  if (gTraceCount >= kMaxTraces) return;
  gTracing = false;  // the unwinder may reach for the heap the first time it runs
  AllocTrace& t = gTraces[gTraceCount++];
  t.bytes = n;
  t.depth = backtrace(t.frames, AllocTrace::kDepth);
  gTracing = true;
}

// Writes the kept stacks to stderr and forgets them. The lines are
// backtrace_symbols_fd's, "module(+offset)[address]": the offsets are the
// module's own, so addr2line -Cfpi -e MODULE resolves them (one less, for
// the call rather than the return point); bench/resolve_alloc_trace.py does
// it for a whole run. Allocations past kMaxTraces in one frame are counted
// but not kept.
inline void PrintTraces(const char* heading) {
  std::fprintf(stderr, "== %s: %d allocation(s) traced\n", heading, gTraceCount);
  std::fflush(stderr);
  for (int i = 0; i < gTraceCount; ++i) {
    std::fprintf(stderr, "-- allocation %d, %zu bytes\n", i, gTraces[i].bytes);
    std::fflush(stderr);
    // Skips Trace and Allocate themselves.
    constexpr int kOwn = 2;
    if (gTraces[i].depth > kOwn)
      backtrace_symbols_fd(gTraces[i].frames + kOwn, gTraces[i].depth - kOwn, STDERR_FILENO);
  }
  gTraceCount = 0;
}

[[gnu::noinline]] inline void* Allocate(std::size_t n) {
  ++gAllocations;
  if (gTracing) Trace(n);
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
