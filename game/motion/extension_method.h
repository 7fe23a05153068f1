#pragma once
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/frame_task.h"

class CanvasGroup;
class EasingCurve;
class SceneNode;
class World;
struct Engine;

// The game's library of motion and effect routines and small helpers. Every tween only stores
// its arguments when called; it runs once started on a behaviour (or awaited inside a task).
// Each step advances its progress by speed x frame delta time, applies it and waits for the
// end of the frame; a null node or group ends the task at once, a null curve reads as the
// plain progress.
class ExtensionMethod {
 public:
  ExtensionMethod() = delete;

  // --- Transform tweens ---------------------------------------------------------------------
  // Moves obj in world space to final along moveCurve and turns it to finalRot with the plain
  // progress; then sets its active flag and destroys it if asked.
  static FrameTask MoveObject(SceneNode* obj, Vec3 final, Quat finalRot, float speed, bool isActive,
                              const EasingCurve* moveCurve, bool destroy);
  // A pulse of the local scale up to orgScale x (1 + inc) and back to orgScale.
  static FrameTask BlewUpScale(SceneNode* obj, Vec3 orgScale, float inc, float speed);

  // --- Material and UI fades ----------------------------------------------------------------
  // One flash of the material float "_Flash" of obj's renderer, up to maxFlash and back to 0.
  static FrameTask BlinKFlash(SceneNode* obj, float speed, float maxFlash);
  // Activates the group, runs its alpha along the curve, then sets its active flag to visible.
  static FrameTask OpenCanvasGroup(CanvasGroup* canvasGroup, float speed, bool visible,
                                   const EasingCurve* curve);

  // --- Small math, random and pointer helpers -----------------------------------------------
  // Wraps val into [lower range end, lower end + span) by its remainder, then clamps into
  // min .. max. A zero span gives NaN, which passes through the clamp.
  static float ModularClamp(float val, float min, float max, float rangemin, float rangemax);
  // Whether any UI element lies under the current pointer position.
  static bool IsPointerOverUIObject(World& world);
  // Every integer of [min, max) once, in random order; empty when min >= max.
  static std::vector<int> GetRandomIntegerList(Random& rng, int min, int max);
  // A screen position in reference-resolution units, blending the width and height ratios.
  static Vec2 ScaledScreenPos(const Engine& engine, Vec3 screenPos, Vec2 refRes, float aspectRat);
  // A uniform random point in the box pos +- halfExtents.
  static Vec3 RandomInsideCube(Random& rng, Vec3 pos, Vec3 halfExtents);
  // Uniform in-place reordering (Fisher-Yates: the partner is drawn from [0, index]).
  template <class T>
  static void Shuffle(Random& rng, std::vector<T>& list);
};

template <class T>
void ExtensionMethod::Shuffle(Random& rng, std::vector<T>& list) {
  const int n = static_cast<int>(list.size());
  for (int index = n - 1; index >= 1; --index) {
    const int k = rng.Range(0, index + 1);
    using std::swap;
    swap(list[k], list[index]);
  }
}
