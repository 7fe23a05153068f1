#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/world_system.h"

class CameraBrain;
class VirtualCamera;
class World;

// Runs the rig in the camera-rig phase (after the per-frame hooks, before drawing): first every
// active virtual camera computes its placement, then every brain picks and blends. Only active
// cameras and brains are in its lists.
class CameraRigSystem : public WorldSystem {
 public:
  // Room for the cameras a level switches to in play.
  explicit CameraRigSystem(World& world) : world_(&world) { cameras_.reserve(16); }
  void RunPhase(FramePhase phase) override;

  void Add(VirtualCamera* c);
  void Remove(VirtualCamera* c);
  void Add(CameraBrain* b);
  void Remove(CameraBrain* b);
  // Active virtual cameras in activation order.
  const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }
  // The active camera a brain should make live: highest priority, ties to the latest activated.
  VirtualCamera* Best() const;
  uint64_t NextSerial() { return ++serial_; }

 private:
  World* world_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  uint64_t serial_ = 0;
};

CameraRigSystem& RigOf(World& world);
