#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/world_system.h"

class AutoDestruct;
class World;

// Hands back the spawned track objects the runner has left behind, all at once after the
// frame's behaviours and tasks ran (before the camera and the drawing): one pass over the
// enabled AutoDestructs, nothing for the idle ones in the pools, and no behaviour call each.
class AutoDestructSystem : public WorldSystem {
 public:
  explicit AutoDestructSystem(World& world);
  void RunPhase(FramePhase phase) override;

  // An AutoDestruct enabled on an active object; removed again when it is disabled.
  void Add(AutoDestruct& item);
  void Remove(AutoDestruct& item);
  size_t Count() const { return items_.size(); }

 private:
  World& world_;
  std::vector<AutoDestruct*> items_;
  std::vector<AutoDestruct*> due_;  // this frame's to hand back, kept for its capacity
};
