/*
 * Stores keyframes in time order and evaluates the curve between them. Evaluate relies on the
 * order SetKeys makes, both for its end checks and for its binary search.
 */
#include "platform/core/easing_curve.h"

#include <algorithm>

EasingCurve::EasingCurve(std::vector<Key> keys) { SetKeys(std::move(keys)); }

EasingCurve EasingCurve::Linear(float from, float to) {
  const float slope = to - from;
  return EasingCurve({{0, from, slope, slope}, {1, to, slope, slope}});
}

void EasingCurve::SetKeys(std::vector<Key> keys) {
  // Stable, so keys sharing a time keep their given order; inside the curve such a pair makes a
  // jump from the first value to the last.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

float EasingCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key whose time is beyond t; the segment is [it - 1, it].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float x, const Key& k) { return x < k.time; });
  const Key& a = *(it - 1);
  const Key& b = *it;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. Halfway from 0 to 1
  // with flat tangents, h00 and h01 are both 0.5 and the result is 0.5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
