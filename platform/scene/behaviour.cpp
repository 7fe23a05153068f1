#include "platform/scene/behaviour.h"

#include "platform/scene/world.h"

TaskHandle Behaviour::StartTask(FrameTask task) {
  // An inactive behaviour cannot own a running task: the task would outlive its activity.
  if (!Object().ActiveInHierarchy()) return {};
  return GetWorld().Tasks().Start(std::move(task), this);
}

void Behaviour::StopTask(TaskHandle handle) { GetWorld().Tasks().Stop(handle); }

void Behaviour::StopAllTasks() { GetWorld().Tasks().StopAll(taskSlots_); }

bool Behaviour::IsTaskRunning(TaskHandle handle) const {
  return GetWorld().Tasks().IsRunning(handle);
}
