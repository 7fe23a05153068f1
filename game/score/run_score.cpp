/*
 * Computes points and stars from the arguments alone, with no stored state.
 */
#include "game/score/run_score.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// Widened before the multiplication, so a count of 30,000,000 at weight 100 gives 3,000,000,000
// instead of overflowing int.
int64_t Weighted(int count, int weight) { return static_cast<int64_t>(std::max(count, 0)) * weight; }
}  // namespace

int RunScore::Points(const RunTally& t) {
  const int64_t sum = Weighted(t.closetsFilled, kClosetPoints) + Weighted(t.gatesPassed, kGatePoints) +
                      Weighted(t.outfitsHung, kOutfitPoints) + Weighted(t.garmentsIroned, kIronedPoints);
  return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
}

int RunScore::Stars(int points, bool success, int twoStars, int threeStars) {
  if (!success) return 0;
  if (points < twoStars) return 1;
  return points < threeStars ? 2 : 3;
}
