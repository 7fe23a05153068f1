#pragma once

class Gizmos;

// The engine's phases that belong to services rather than behaviours; see World::Tick.
enum class FramePhase { Input, Physics, CameraRig, Render };

// A service of one world (physics, camera rig, rendering) that runs in some of its phases.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void RunPhase(FramePhase phase) = 0;
  // Debug shapes of the service (the frame's queries), drawn while gizmos are switched on.
  virtual void DrawGizmos(Gizmos& /*g*/) {}
};
