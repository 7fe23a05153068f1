#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/frame_task.h"

class Collider;
class Gizmos;

// A component with the engine's hooks. Hooks run only while the object is active in the
// hierarchy; see World for their order.
class Behaviour : public Component {
 public:
  COMPONENT_TYPE(Behaviour, Component)

  // Room for a few tasks at once, made with the behaviour so that its first tween in play
  // allocates nothing.
  Behaviour() { taskSlots_.reserve(8); }

  // Once, at load (all before any OnStart) or inside the clone call, or at first activation.
  virtual void OnCreate() {}
  // Once, before the first per-frame hook.
  virtual void OnStart() {}
  // Every frame, in creation order.
  virtual void OnUpdate() {}
  // Another collider started to overlap one of this object's colliders (one is a trigger).
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // Calls a public method by name (a button's authored listener); false if there is none.
  virtual bool Invoke(std::string_view /*method*/) { return false; }
  // Whether Invoke knows the method: the loader refuses a listener naming one it does not.
  virtual bool HasMethod(std::string_view /*method*/) const { return false; }

  // Runs the task's first step now; the task belongs to this behaviour from then on.
  TaskHandle StartTask(FrameTask task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();
  bool IsTaskRunning(TaskHandle handle) const;

  bool Created() const { return created_; }
  bool Started() const { return started_; }
  // Creation order in the world: the order of hooks.
  uint64_t Id() const { return id_; }

 private:
  friend class World;
  friend class TaskScheduler;
  std::vector<uint32_t> taskSlots_;
  uint64_t id_ = 0;
  bool created_ = false;
  bool started_ = false;
  bool inUpdateList_ = false;
  bool inStartQueue_ = false;
};
