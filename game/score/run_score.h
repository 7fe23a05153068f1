#pragma once

// What a run did that the score rewards. Counted by the game as it happens.
struct RunTally {
  int closetsFilled = 0;   // closets that joined the troop
  int gatesPassed = 0;
  int outfitsHung = 0;     // outfits put on the racks at the finish
  int garmentsIroned = 0;  // garments the iron pressed, each once
};

// The run's score and stars: a pure formula, so that the panels, the headless summary and the
// balance tools all agree. The weights are the game's; the star marks are each level's.
class RunScore {
 public:
  static constexpr int kClosetPoints = 100;
  static constexpr int kGatePoints = 50;
  static constexpr int kOutfitPoints = 10;
  static constexpr int kIronedPoints = 150;

  // The sum of each count times its weight; a negative count adds nothing, and the sum stops at
  // the largest int.
  static int Points(const RunTally& tally);
  // A failed run has no stars. A finished one has 1, a second when points reach twoStars and a
  // third when they also reach threeStars.
  static int Stars(int points, bool success, int twoStars, int threeStars);
};
