#pragma once
#include <string>
#include <vector>

class World;

// Whether a loaded level gives the player a fair chance to see each hazard: a gate or a closet
// hides what stands behind it, and a camera cut turns the view away, so no hazard may stand
// closer than the game manager's hazardSightDis past any of them. Gates and closets count
// where the level places them and wherever an obstacle spawner will place its sets, reaching
// as far forward as a hit lets them move. The answers are warnings: such a level still plays.
class TrackFairness {
 public:
  // One line per hazard too close behind something, "path: what" (empty when fair or when the
  // level has no game manager).
  static std::vector<std::string> Check(const World& world);
};
