#pragma once
#include <cstdint>

#include "platform/core/random.h"
#include "platform/input/input.h"

// Seeded random gestures, one after another, as a restless player would make them: drags
// across the screen, long presses, taps anywhere and held keys, with pauses between.
class MonkeyInput {
 public:
  MonkeyInput(uint64_t seed, int width, int height);
  // The input of the next frame.
  void Step(InputState& state);

 private:
  enum class Gesture { Idle, Drag, Press, Tap, Key };
  void Begin();
  Vec2 AnyPoint();

  Random rng_;
  float width_, height_;
  Gesture gesture_ = Gesture::Idle;
  int framesLeft_ = 0;
  Vec2 pointer_{0, 0};
  Vec2 velocity_{0, 0};  // pixels per frame of a drag
  Key key_ = Key::Left;
};
