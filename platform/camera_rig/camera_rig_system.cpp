/*
 * Keeps a world's active virtual cameras and brains in two lists and updates them once per
 * camera-rig phase. The components add and remove themselves from their enable and disable hooks,
 * and RigOf creates the system on first use. The lists hold plain pointers, so a component has to
 * be removed before it is destroyed.
 */
#include "platform/camera_rig/camera_rig_system.h"

#include <algorithm>

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"

CameraRigSystem& RigOf(World& world) { return GetOrAddSystem<CameraRigSystem>(world); }

void CameraRigSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::CameraRig) return;
  const float dt = TimeOf(*world_).deltaTime;
  // Cameras go first because the brains read the placements computed here; the other order would
  // show them a frame late.
  for (VirtualCamera* c : cameras_) c->UpdateState(dt);
  for (CameraBrain* b : brains_) b->UpdateRig(dt);
}

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveIf(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void CameraRigSystem::Add(VirtualCamera* c) { AddOnce(cameras_, c); }
void CameraRigSystem::Remove(VirtualCamera* c) { RemoveIf(cameras_, c); }
void CameraRigSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraRigSystem::Remove(CameraBrain* b) { RemoveIf(brains_, b); }

// With priorities 10, 20, 20 and serials 1, 2, 3 the third camera wins; an empty list gives null.
VirtualCamera* CameraRigSystem::Best() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_)
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationSerial() > best->ActivationSerial()))
      best = c;
  return best;
}
