#pragma once
#include <atomic>
#include <cstdint>

// Versions of CPU data that the GPU copies. Drawn from one process-wide counter, so that a
// GPU cache keyed by (asset address, version) never mistakes a new asset at a freed address
// for the old one.
inline uint64_t NextGpuVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
