#pragma once
#include "platform/scene/behaviour.h"

class Closet;
class SceneNode;

// A wardrobe's doors, each a hinge node turning about y: ajar at restAngle while the closet
// fills, swung wide to openAngle (with a small overshoot) over openTime once its last garment
// is filled. Looks only: the closet's state is read, never changed. The right door turns the
// mirrored way (180 - angle), so both open toward the front.
class ClosetDoors : public Behaviour {
 public:
  COMPONENT_TYPE(ClosetDoors, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  SceneNode* leftHinge = nullptr;
  SceneNode* rightHinge = nullptr;
  float restAngle = 60;
  float openAngle = 150;
  float openTime = 0.5f;

  // Seconds since the doors began to open, or -1 while they wait.
  float Opening() const { return openT_; }

 private:
  void Place(float angle);

  const Closet* closet_ = nullptr;
  float openT_ = -1;
  bool done_ = false;
};
