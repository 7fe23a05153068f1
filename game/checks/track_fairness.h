#pragma once
#include <string>

#include "platform/core/math.h"
#include <vector>

class World;

// Whether a loaded level gives the player a fair chance to see each hazard: a gate or a closet
// hides what stands behind it, and a camera cut turns the view away, so no hazard may stand
// closer than the game manager's hazardSightDis past any of them. Gates and closets count
// where the level places them and wherever an obstacle spawner will place its sets, reaching
// as far forward as a hit lets them move; a hazard a HazardPlacer moves counts at the nearest
// place its draw allows. It also checks that hazards side by side leave a way through for every
// placement their draws allow, and that each hazard's colour stands out from the track's. The
// answers are warnings: such a level still plays.
class TrackFairness {
 public:
  // One line per hazard too close behind something, "path: what" (empty when fair or when the
  // level has no game manager).
  static std::vector<std::string> Check(const World& world);

  // WCAG's contrast ratio of two sRGB colours, 1 (the same luminance) to 21 (black on white).
  static float Contrast(const Rgba& a, const Rgba& b);
  struct Pair {
    std::string hazard, track;
    float contrast;
  };
  // Each hazard's material colour against each piece of the track the end area's platform
  // spawner lays.
  static std::vector<Pair> HazardContrasts(const World& world);
};
