// Heap allocations of the game's frames in steady play on the default level, counted by a
// replaced global operator new (a program of its own, since it counts for the whole binary).
// Sanitizer builds keep their own allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/level_runs.h"

#if defined(__SANITIZE_ADDRESS__)
#define COUNTING_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTING_ALLOCATOR 0
#endif
#endif
#ifndef COUNTING_ALLOCATOR
#define COUNTING_ALLOCATOR 1
#endif

namespace {
std::atomic<long> g_allocations{0};
long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace

#if COUNTING_ALLOCATOR
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The sized form frees what the counting operator new took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

// Closets leave with the runner and never return to their pools, so the spawners clone closets,
// hangers and garments all run long: the level's spare copies, made at load, serve them.
TEST(SteadyPlay, DefaultLevelFramesAllocateNothingFromTheSecondClosetSetOn) {
  if (!COUNTING_ALLOCATOR) GTEST_SKIP() << "the sanitizer's allocator stays in place";
  const AppOptions options = level_runs::Options(std::string(SOURCE_DIR) + "/levels/default/level.json");
  level_runs::MeasuredRun run(options, true, Allocations);
  App app(options, run);
  ASSERT_EQ(app.Run(), 0) << "the autopilot did not reach the success panel";
  ASSERT_GT(run.steadyFrames, 100) << "steady play never started";
  EXPECT_EQ(run.steadyAllocations, 0) << "first allocating frame " << run.firstSteadyAllocFrame;
}
