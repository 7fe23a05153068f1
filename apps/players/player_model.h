#pragma once
#include <span>
#include <string_view>

// How a simulated player steers on the track.
enum class Steering {
  None,   // no input at all, not even at the racks
  Still,  // never steers; does the racks
  Blind,  // random drags that ignore the track
  Avoid,  // steers away from the hazards it sees; now and then goes for a closet or a gate
  Chase,  // goes for closets and + gates when nothing it sees threatens; else avoids
  Plan,   // picks the best path it can see that is safe: rewards first, never a hazard
};

// One simulated player's body and habits. The table of every model, with the reasons for its
// figures, is Models() in player_model.cpp and the "Simulated players" section of the README.
struct PlayerModel {
  const char* name;
  Steering steering;
  float sightDistance;   // metres from the camera within which an object in view is noticed
  float reactionMean;    // seconds from noticing something (or wanting a change) to acting
  float reactionSpread;  // standard deviation of that time; each event draws its own
  float aimError;        // metres: standard deviation of where a steer lands around its goal
  float dragSpeed;       // fastest finger travel, in screen widths per second
  float chaseChance;     // chance to go for a closet or gate it sees (Avoid and Chase)
  float safetyMargin;    // metres it keeps beside a hazard, on top of the runner's half width
};

// The models, in the report's order.
std::span<const PlayerModel> Models();
// nullptr for an unknown name.
const PlayerModel* FindModel(std::string_view name);
