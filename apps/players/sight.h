#pragma once
#include "platform/render/bounds.h"

class Camera;

// What the screen shows a player: a box is in sight when a corner or its centre lies inside the
// camera's view (on the screen, in front of the near plane) no farther than a sight distance
// from the camera. What stands behind something else still counts as seen: the track is flat
// and its objects are low, so little hides another for long.
class Sight {
 public:
  static bool Sees(const Camera& camera, const Bounds& box, float distance);
};
