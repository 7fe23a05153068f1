#pragma once
#include <vector>

#include "platform/scene/behaviour.h"

class SceneNode;

// On spawned track objects: hands the object back to its spawner's pool once the runner has
// left it destructionDis behind (only while the run is being played).
class AutoDestruct : public Behaviour {
 public:
  COMPONENT_TYPE(AutoDestruct, Behaviour)
  void Reflect(Reflector& r) override { r("destructionDis", destructionDis, FieldBounds{0, 100000}); }
  void OnStart() override;
  void OnUpdate() override;

  // Back into poolList (appended) and inactive; without a pool the object is destroyed.
  void Deactivate();

  // Set by the spawner when it clones the object; the spawner owns the list.
  std::vector<SceneNode*>* poolList = nullptr;
  float destructionDis = 0;  // an authored 0 means 20

 private:
  SceneNode* player_ = nullptr;
};
