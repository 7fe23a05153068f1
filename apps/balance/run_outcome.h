#pragma once
#include <cstdint>
#include <string>

// How one simulated run of a level went: the figures the balance report adds up.
struct RunOutcome {
  enum class End { Success, Hazard, Timeout };
  uint64_t seed = 0;
  End end = End::Timeout;
  // What ended it: the hazard's object name, "finished", or where it ran out of time
  // ("timeout on the track", "timeout at the racks").
  std::string cause;
  float distance = 0;  // metres the runner came from where it started
  float progress = 0;  // the share of the track done, as the progress bar showed it
  int closetsFilled = 0;
  int gatesPassed = 0;
  int outfitsHung = 0;
  int garmentsIroned = 0;
  int troop = 0;
  int score = 0;  // the run's points, as the result panel counts them
  int stars = 0;  // 1-3 for a won run, 0 otherwise
  // A run a hazard ended: how far ahead of the runner the player had noticed it (-1: never).
  float noticedAhead = -1;
  float gameTime = 0;
  uint64_t digest = 0;

  bool operator==(const RunOutcome&) const = default;
};
