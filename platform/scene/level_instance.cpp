/*
 * Numbers instance slots process-wide and forwards lookups to each world's own table.
 */
#include "platform/scene/level_instance.h"

#include <atomic>

#include "platform/scene/world.h"

size_t InstanceSlots::NewSlot() {
  // Atomic, so types first used on different threads still get distinct slots.
  static std::atomic<size_t> next{0};
  return next++;
}

const InstanceSlots& InstancesOf(const World& world) { return world.Instances(); }
InstanceSlots& InstancesOf(World& world) { return world.Instances(); }
