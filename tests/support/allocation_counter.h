#pragma once
// Counts heap allocations by replacing the global operator new. The replacement holds for the
// whole test program (and every library it loads), so include this from one .cpp of a program
// of its own.
//
// Sanitizer runtimes bring their own operator new/delete and check that each block is freed by
// the matching family; a partial replacement here makes libraries that use the other forms
// (nothrow, aligned, array) fail those checks. Sanitizer builds therefore keep the runtime's
// allocator and the counting tests skip themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ALLOCATIONS_COUNTED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ALLOCATIONS_COUNTED 0
#endif
#endif
#ifndef ALLOCATIONS_COUNTED
#define ALLOCATIONS_COUNTED 1
#endif

namespace allocation_counter {
inline std::atomic<long> count{0};
}

#if ALLOCATIONS_COUNTED
void* operator new(std::size_t n) {
  ++allocation_counter::count;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

// Allocations so far through the global operator new (always 0 where they are not counted).
inline long AllocationCount() { return allocation_counter::count.load(); }

// First statement of a counting test.
#define SKIP_UNLESS_ALLOCATIONS_COUNTED()                                                   \
  do {                                                                                      \
    if (!ALLOCATIONS_COUNTED)                                                               \
      GTEST_SKIP() << "sanitizer build: the runtime's allocator stays, so allocations are " \
                      "not counted";                                                        \
  } while (0)
