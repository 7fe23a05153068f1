#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/component.h"

class World;

// The objects a level has one of and that others reach by their type (its runner, its game
// manager): one slot per type in each world. A world's objects fill its slots and the world's
// teardown clears them, so a second world (a check of an edited level, a tool's, a test's)
// never changes what another world's behaviours reach.
class InstanceSlots {
 public:
  void* Get(size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }
  void Set(size_t slot, void* object) {
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = object;
  }
  void Clear() { slots_.clear(); }
  // A new slot number, once per type and process.
  static size_t NewSlot();

 private:
  std::vector<void*> slots_;
};

// Without the world's header, for the behaviours that reach an instance.
const InstanceSlots& InstancesOf(const World& world);
InstanceSlots& InstancesOf(World& world);

// A behaviour of which a level has one: `T::instance(world)` is that world's, or nullptr.
// The level's last one made wins.
template <class T>
class LevelInstance {
 public:
  static T* instance(const World& world) { return static_cast<T*>(InstancesOf(world).Get(Slot())); }
  // The instance of the world `from` lives in.
  static T* instance(const Component& from) { return instance(from.GetWorld()); }
  // This object is its world's T from now on: called by T's creation hook (a test may also
  // stand in an object whose hooks do not run).
  void ClaimInstance() {
    T& self = static_cast<T&>(*this);
    InstancesOf(self.GetWorld()).Set(Slot(), &self);
  }

 protected:
  // The same for a T that is not itself a component (an interface a behaviour of world has).
  void ClaimInstanceIn(World& world) { InstancesOf(world).Set(Slot(), static_cast<T*>(this)); }

 private:
  static size_t Slot() {
    static const size_t slot = InstanceSlots::NewSlot();
    return slot;
  }
};
