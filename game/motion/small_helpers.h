#pragma once
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/frame_task.h"

struct Engine;

// Small math and random functions of the game's library.
namespace ExtensionMethod {

// Wraps val into [lower range end, lower end + span) by its remainder, then clamps into
// min .. max. A zero span gives NaN, which passes through the clamp.
float ModularClamp(float val, float min, float max, float rangemin, float rangemax);
// Every integer of [min, max) once, in random order; empty when min >= max.
std::vector<int> GetRandomIntegerList(Random& rng, int min, int max);
// A screen position in reference-resolution units, blending the width and height ratios.
Vec2 ScaledScreenPos(const Engine& engine, Vec3 screenPos, Vec2 refRes, float aspectRat);
// A uniform random point in the box pos +- halfExtents.
Vec3 RandomInsideCube(Random& rng, Vec3 pos, Vec3 halfExtents);
// Uniform in-place reordering (Fisher-Yates: the partner is drawn from [0, index]).
template <class T>
void Shuffle(Random& rng, std::vector<T>& list);

template <class T>
void Shuffle(Random& rng, std::vector<T>& list) {
  const int n = static_cast<int>(list.size());
  for (int index = n - 1; index >= 1; --index) {
    const int k = rng.Range(0, index + 1);
    using std::swap;
    swap(list[k], list[index]);
  }
}

}  // namespace ExtensionMethod
