#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/app.h"
#include "soak_invariants.h"

// Reloads the level again and again through the main loop, a few frames after each load (so
// that set-up hooks have made their clones and pools), and watches that every load holds the
// same objects and that the heap does not grow.
class ReloadDelegate : public AppDelegate {
 public:
  // log: the captured log, cleared at every load.
  ReloadDelegate(int reloads, uint64_t seed, std::string* log) : reloads_(reloads), seed_(seed), log_(log) {}
  void OnLevelLoaded(World& world) override;
  void AfterFrame(World& world) override;
  bool Finished(World& world) override;

  const std::string& Fault() const { return fault_; }
  int Reloads() const { return loads_ - 1; }
  size_t ObjectsAtLoad() const { return objectsAtLoad_; }
  size_t ObjectsRunning() const { return objectsRunning_; }
  // Heap in use and resident size at the load after warm-up and at the last load, in bytes
  // (0 where the allocator does not say, as under a sanitizer).
  size_t heapFirst = 0, heapLast = 0, rssFirst = 0, rssLast = 0;
  // With a GPU: GL objects alive after the warm-up load's frames and after the last reload's.
  size_t glFirst = 0, glLast = 0;
  int WarmUpLoad() const { return warmUpLoad_; }

 private:
  static constexpr int kFramesPerLoad = 3;

  int reloads_;
  uint64_t seed_;
  std::string* log_;
  int warmUpLoad_ = 0;
  int loads_ = 0;
  int frame_ = 0;
  size_t objectsAtLoad_ = 0;
  size_t objectsRunning_ = 0;
  SoakInvariants invariants_;
  std::string fault_;
};

// Bytes of heap in use (0 when unknown) and the process's resident size.
size_t HeapInUse();
size_t ResidentBytes();
