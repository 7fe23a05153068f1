#pragma once
#include <vector>

#include "platform/scene/behaviour.h"

class SceneNode;

// On spawned track objects: hands the object back to its spawner's pool once the runner has
// left it destructionDis behind (only while the run is being played). The check is made by the
// AutoDestructSystem, for every enabled one at once after the frame's behaviours. An object
// whose set-up runs once and is spent in play (a closet, a gate) sets `reuse` off: left behind,
// it is destroyed instead, so the spawner never hands a spent one out again but takes a fresh
// clone (from the spares made at load).
class AutoDestruct : public Behaviour {
 public:
  COMPONENT_TYPE(AutoDestruct, Behaviour)
  void Reflect(Reflector& r) override {
    r("destructionDis", destructionDis, FieldBounds{0, 100000});
    r("reuse", reuse);
  }
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // Back into poolList (appended) and inactive; without a pool, or with reuse off, the object
  // is destroyed.
  void Deactivate();

  // Set by the spawner when it clones the object; the spawner owns the list.
  std::vector<SceneNode*>* poolList = nullptr;
  float destructionDis = 0;  // an authored 0 means 20
  bool reuse = true;

 private:
  friend class AutoDestructSystem;
  const SceneNode* player_ = nullptr;
  int slot_ = -1;  // place in the system's list while enabled
};
