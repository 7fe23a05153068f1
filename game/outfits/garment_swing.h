#pragma once
#include "platform/scene/level_instance.h"

class EasingCurve;
class World;

// What a garment needs of the level to swing its hanger when it is filled: the level's swing
// curve, which the game manager holds. Without one the swing follows the plain progress.
class GarmentSwing : public LevelInstance<GarmentSwing> {
 public:
  static const EasingCurve* CurveOf(const World& world) {
    const GarmentSwing* source = instance(world);
    return source ? source->SwingCurve() : nullptr;
  }

 protected:
  ~GarmentSwing() = default;
  virtual const EasingCurve* SwingCurve() const = 0;
};
