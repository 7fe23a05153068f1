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

  // Its type's SystemKey, given by GetOrAddSystem, which makes every service: finding one
  // compares keys rather than casting each service in turn.
  const void* key = nullptr;
};

// One address per service type.
template <class T>
const void* SystemKey() {
  static const char key = 0;
  return &key;
}

// The service of type T among `systems` (a world's), or nullptr; one not made by
// GetOrAddSystem has no key and is cast.
template <class T, class List>
T* FindSystem(const List& systems) {
  for (auto& s : systems)
    if (s->key == SystemKey<T>()) return static_cast<T*>(s.get());
  for (auto& s : systems)
    if (!s->key)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}
