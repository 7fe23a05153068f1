#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// Squash and stretch for a hop, on a visual child whose pivot is at its feet: while the object
// rises or falls the node stretches along y with its vertical speed; when a fall stops, it
// squashes for squashTime and springs back. x and z take the inverse square root of y's factor,
// so the volume looks kept. Only the node's own scale changes; the object's pose and colliders
// stay as they are.
class SquashHop : public Behaviour {
 public:
  COMPONENT_TYPE(SquashHop, Behaviour)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnUpdate() override;

  float stretchPerSpeed = 0.03f;  // factor per unit per second of vertical speed
  float maxStretch = 0.2f;
  float landSquash = 0.25f;       // the deepest squash, as a share of the height
  float squashTime = 0.35f;
  float landingSpeed = 1.5f;      // a fall at least this fast that stops is a landing

  // 1 at rest.
  float StretchY() const { return stretch_; }

 private:
  Vec3 restScale_{1, 1, 1};
  bool placed_ = false;
  bool hasRest_ = false;
  float lastY_ = 0;
  float lastVy_ = 0;
  float squashT_ = -1;  // seconds into a squash, or -1
  float stretch_ = 1;
};
