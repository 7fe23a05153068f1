/*
 * Stateless number helpers for wrapping, random picks and screen scaling; the random ones advance
 * the generator the caller passes in.
 */
#include "game/motion/small_helpers.h"

#include <cmath>
#include <cstdint>

#include "platform/scene/engine.h"

float ExtensionMethod::ModularClamp(float val, float min, float max, float rangemin, float rangemax) {
  const float span = std::fabs(rangemax - rangemin);
  // fmod is the exact truncating remainder, with the sign of val (NaN for a zero span).
  float r = std::fmod(val, span);
  // A negative remainder moves up one span: val -30 over the range 0 to 360 becomes 330.
  if (r < 0) r += span;
  const float result = (rangemin < rangemax ? rangemin : rangemax) + r;
  if (result < min) return min;
  if (result > max) return max;
  return result;
}

std::vector<int> ExtensionMethod::GetRandomIntegerList(Random& rng, int min, int max) {
  std::vector<int> list;
  if (min >= max) return list;
  // Widened before subtracting, since max - min can overflow an int when min is negative.
  const int64_t count = static_cast<int64_t>(max) - min;
  list.reserve(static_cast<size_t>(count));
  // Duplicates are redrawn; a flag per value makes the membership test a lookup.
  std::vector<char> taken(static_cast<size_t>(count), 0);
  while (static_cast<int64_t>(list.size()) < count) {
    const int v = rng.Range(min, max);
    char& seen = taken[static_cast<size_t>(static_cast<int64_t>(v) - min)];
    if (seen) continue;
    seen = 1;
    list.push_back(v);
  }
  return list;
}

Vec2 ExtensionMethod::ScaledScreenPos(const Engine& engine, Vec3 screenPos, Vec2 refRes, float aspectRat) {
  const float w = static_cast<float>(engine.screenWidth);
  const float h = static_cast<float>(engine.screenHeight);
  const float t = math::Clamp01(aspectRat);
  // 0 takes the width ratio, 1 the height ratio: refRes 1920 x 1080 on a 960 x 1080 screen at 0.5
  // gives 2 + 0.5 x (1 - 2) = 1.5 for both axes.
  const float s = refRes.x / w + t * (refRes.y / h - refRes.x / w);
  return Vec2(screenPos.x * s, screenPos.y * s);
}

Vec3 ExtensionMethod::RandomInsideCube(Random& rng, Vec3 pos, Vec3 halfExtents) {
  // Separate statements fix the draw order x, y, z; as arguments of one call their order would be
  // unspecified.
  const float dx = rng.Range(-halfExtents.x, halfExtents.x);
  const float dy = rng.Range(-halfExtents.y, halfExtents.y);
  const float dz = rng.Range(-halfExtents.z, halfExtents.z);
  return Vec3(pos.x + dx, pos.y + dy, pos.z + dz);
}
