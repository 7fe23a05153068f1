#include "monkey_input.h"

namespace {
// The keys a player could press. F11 and Escape belong to a window; without one they reach
// the game like any other key, which is what this should try.
constexpr Key kKeys[] = {Key::Left, Key::Right, Key::A, Key::D, Key::C, Key::Space, Key::Escape, Key::F3, Key::F11};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);
}  // namespace

MonkeyInput::MonkeyInput(uint64_t seed, int width, int height)
    : rng_(seed), width_(static_cast<float>(width)), height_(static_cast<float>(height)) {}

Vec2 MonkeyInput::AnyPoint() {
  // A little beyond the screen too: a finger sliding off the edge.
  return {rng_.Range(-0.05f, 1.05f) * width_, rng_.Range(-0.05f, 1.05f) * height_};
}

void MonkeyInput::Begin() {
  const float pick = rng_.Value();
  if (pick < 0.35f) {
    gesture_ = Gesture::Drag;
    framesLeft_ = rng_.Range(3, 60);
    pointer_ = AnyPoint();
    const Vec2 to = AnyPoint();
    velocity_ = (to - pointer_) / static_cast<float>(framesLeft_);
  } else if (pick < 0.5f) {
    gesture_ = Gesture::Press;
    framesLeft_ = rng_.Range(5, 90);
    pointer_ = AnyPoint();
  } else if (pick < 0.8f) {
    gesture_ = Gesture::Tap;
    framesLeft_ = rng_.Range(1, 3);
    pointer_ = AnyPoint();
  } else {
    gesture_ = Gesture::Key;
    framesLeft_ = rng_.Range(1, 45);
    key_ = kKeys[rng_.Range(0, kKeyCount)];
  }
}

void MonkeyInput::Step(InputState& state) {
  if (framesLeft_ <= 0) {
    // Every gesture ends with the finger lifted (or the key let go) for a moment.
    if (gesture_ == Gesture::Idle) {
      Begin();
    } else {
      gesture_ = Gesture::Idle;
      framesLeft_ = rng_.Range(1, 15);
    }
  }
  --framesLeft_;
  state = InputState{};
  switch (gesture_) {
    case Gesture::Drag:
      pointer_ += velocity_;
      [[fallthrough]];
    case Gesture::Press:
    case Gesture::Tap:
      state.pointerDown = true;
      state.pointer = pointer_;
      break;
    case Gesture::Key:
      state.keys[static_cast<size_t>(key_)] = true;
      state.pointer = pointer_;
      break;
    case Gesture::Idle:
      state.pointer = pointer_;
      break;
  }
}
