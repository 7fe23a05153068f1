#pragma once
#include <vector>

#include "platform/core/asset.h"

// An authored float curve: keyframes (time, value, in and out tangents) joined by cubic
// Hermite segments, constant outside its keys.
class EasingCurve : public Asset {
 public:
  static constexpr const char* kTypeName = "EasingCurve";

  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  EasingCurve() = default;
  explicit EasingCurve(std::vector<Key> keys);
  // A straight line from (0, from) to (1, to).
  static EasingCurve Linear(float from = 0, float to = 1);

  float Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys_; }
  // Keys are kept sorted by time.
  void SetKeys(std::vector<Key> keys);

 private:
  std::vector<Key> keys_;
};
