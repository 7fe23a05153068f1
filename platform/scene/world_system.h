#pragma once

// The engine's phases that belong to services rather than behaviours; see World::Tick.
enum class FramePhase { Input, Physics, CameraRig, Render };

// A service of one world (physics, camera rig, rendering) that runs in some of its phases.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void RunPhase(FramePhase phase) = 0;
};
