#include "reload_delegate.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "gl_objects.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return 0;  // the sanitizer's allocator is not malloc's; it reports leaks itself
#else
  // Small blocks from the arenas plus the large ones malloc maps on its own.
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void ReloadDelegate::OnLevelLoaded(World& world) {
  ++loads_;
  frame_ = 0;
  // Only the last load's log lines are kept (for a break), so the log itself cannot grow.
  if (log_) log_->clear();
  // The same draws every time, so that every load's first frames make the same clones.
  EngineOf(world).random.Seed(seed_);
  if (fault_.empty()) {
    const std::string fault = invariants_.OnLevelLoaded(world);
    if (!fault.empty()) fault_ = "load " + std::to_string(loads_) + ": " + fault;
  }
  const size_t objects = ObjectsOf(world).size();
  if (loads_ == 1) objectsAtLoad_ = objects;
  else if (objects != objectsAtLoad_ && fault_.empty())
    fault_ = "load " + std::to_string(loads_) + ": " + std::to_string(objects) + " objects, the first load had " +
             std::to_string(objectsAtLoad_);
  // The first loads fill the allocator's caches and the engine's pools; measure from a tenth in.
  warmUpLoad_ = std::max(2, std::min(10, reloads_ / 10 + 1));
  if (loads_ == warmUpLoad_) {
    heapFirst = HeapInUse();
    rssFirst = ResidentBytes();
  }
  heapLast = HeapInUse();
  rssLast = ResidentBytes();
}

void ReloadDelegate::AfterFrame(World& world) {
  if (fault_.empty()) {
    const std::string fault = invariants_.Check(world);
    if (!fault.empty()) fault_ = "load " + std::to_string(loads_) + ": " + fault;
  }
  if (++frame_ < kFramesPerLoad) return;
  const size_t objects = ObjectsOf(world).size();
  if (loads_ == 1) objectsRunning_ = objects;
  else if (objects != objectsRunning_ && fault_.empty())
    fault_ = "load " + std::to_string(loads_) + ": " + std::to_string(objects) + " objects after " +
             std::to_string(kFramesPerLoad) + " frames, the first load had " + std::to_string(objectsRunning_);
  // Counted once the frames have drawn, so the level's meshes and textures are on the GPU.
  if (EngineOf(world).gpu && (loads_ == warmUpLoad_ || loads_ == reloads_)) {
    (loads_ == warmUpLoad_ ? glFirst : glLast) = LiveGlObjects();
  }
  if (loads_ <= reloads_) EngineOf(world).LoadScene(0);
}

bool ReloadDelegate::Finished(World&) { return !fault_.empty() || loads_ > reloads_; }
