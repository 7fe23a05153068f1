#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflector.h"

class Collider;
class IroningController;

// The approach of an ironing station: an entry box that hands the runner to the iron (camera
// first, then the hand-over) and an exit box that hands it back (hand-over first, then the
// camera). Each fires once; the exit box is tested only after the entry fired.
class InteractionArea : public Behaviour {
 public:
  COMPONENT_TYPE(InteractionArea, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  void OnStart() override;
  void OnUpdate() override;
  void OnDrawGizmos(Gizmos& g) override;

  // Authored. The centres are in the area node's local space; the half-extents in world units.
  Vec3 playerEntryPt{0, 0, 0};
  Vec3 playerExitPt{0, 0, 0};
  Vec3 playerChkSize{1, 1, 1};
  IroningController* ironBox = nullptr;
  PhysicsLayers playerLayer;

  bool zoomStarted = false;
  bool zoomCompleted = false;

 private:
  void CheckPlayerEntry(bool chkEntry);

  std::vector<Collider*> found_;  // scratch for the overlap, reused every frame
};
