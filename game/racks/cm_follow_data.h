#pragma once
#include "platform/core/math.h"
#include "platform/scene/reflector.h"

// The follow camera's setting while one rack (or the overview between racks) is in view.
// camDis is the distance before the game manager's fillCamDis is taken off.
struct CMFollowData {
  Vec3 shoulderOffset{0, 0, 0};
  float camDis = 0;

  void Reflect(Reflector& r) {
    r("shoulderOffset", shoulderOffset);
    r("camDis", camDis, FieldBounds{0, 1000});
  }
};
