#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/collider_field.h"
#include "platform/render/bounds.h"
#include "platform/scene/component.h"

class Mesh;
class PhysicsWorld;

// A collision volume that follows its node's world position, rotation and scale. It is in the
// physics world while its object is active in the hierarchy and the collider is enabled. A
// trigger reports overlaps to the behaviours of both objects (OnTriggerEnter); every collider in
// the world, trigger or not, is hit by queries. The object's layer filters queries.
class Collider : public Component {
 public:
  COMPONENT_TYPE(Collider, Component)
  void Reflect(Reflector& r) override;

  ColliderField<bool> isTrigger{this, false};
  // Colliders of one group other than 0 are never tested against each other (a troop that
  // moves as one touches itself all the time); set by the game in play, not in level files.
  uint32_t group = 0;
  // Set by code that keeps what it read of the collider's world bounds (the autopilot's view of
  // the hazards): the physics world counts their changes (PhysicsWorld::ReportedBoundsChanges).
  // Not authored; it changes nothing in play.
  bool reportBoundsChanges = false;
  bool IsEnabled() const { return enabled_; }
  // Switched off, it leaves every overlap; switched on again while overlapping, a new entry.
  void SetEnabled(bool on);

  // World bounds at the last physics sync.
  const Bounds& WorldBounds() const { return worldBounds_; }
  void OnEnable() override;
  void OnDisable() override;
  // A trigger's volume (its world box), labelled with its object's name.
  void OnDrawGizmos(Gizmos& g) override;
  // One of its shape's fields was written (a ColliderField, or reflection): a collider at rest
  // in the physics world is placed again in the next phase.
  void FieldsWritten();

 protected:
  bool enabled_ = true;
  Bounds worldBounds_;

 private:
  friend class PhysicsWorld;
  void Join();
  void Leave();
  int proxy_ = -1;       // the physics world's handle while in it
  uint32_t joinId_ = 0;  // new at every joining: pairs of an earlier stay do not count again
  bool hooked_ = false;  // between OnEnable and OnDisable
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
  value_ = value;
  owner_->FieldsWritten();
  return *this;
}
