#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// A key not listed stays up, so leaving it out of the next frame's list is how a test releases it.
InputState Keys(std::initializer_list<Key> held) {
  InputState s;
  for (Key k : held) s.keys[static_cast<size_t>(k)] = true;
  return s;
}

InputState Pointer(bool down, float x, float y) {
  InputState s;
  s.pointerDown = down;
  s.pointer = Vec2(x, y);
  return s;
}

// dt 0.1 s: the axis moves 0.3 a frame toward the keys, 0.3 back to rest without them.
TEST(InputAxis, HorizontalRampsFallsBackAndSnapsOnReversal) {
  struct Row {
    std::initializer_list<Key> held;
    float axis;
  };
  // The rows are consecutive frames, so inserting one shifts the values after it. From 0.9 another
  // 0.3 would give 1.2 and is cut to 1; releasing gives 0.7; Left then drops that 0.7 to 0 and
  // moves on to -0.3 within one frame.
  const Row rows[] = {
      {{Key::Right}, 0.3f},
      {{Key::Right}, 0.6f},
      {{Key::D}, 0.9f},
      {{Key::Right}, 1.0f},              // reaches 1 and stays there
      {{Key::Right, Key::D}, 1.0f},      // two keys of one direction are not 2
      {{}, 0.7f},                        // gravity
      {{Key::Left}, -0.3f},              // reversal: snaps to 0 before moving
      {{Key::Left, Key::Right}, 0.0f},   // both directions cancel: gravity
      {{Key::A}, -0.3f},
      {{Key::A}, -0.6f},
      {{Key::Right}, 0.3f},              // reversal the other way
      {{}, 0.0f},
      {{}, 0.0f},                        // rests at exactly 0
  };
  Input input;
  int frame = 0;
  for (const Row& row : rows) {
    input.BeginFrame(Keys(row.held), 0.1f);
    // The steps of 0.3 gather rounding errors over the frames, hence the tolerance. The vertical
    // axis has had no key and must be exactly 0.
    EXPECT_NEAR(input.GetAxis("Horizontal"), row.axis, 1e-5f) << "frame " << frame;
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    ++frame;
  }
}

// The axis moves 3 units a second: 1/30 s gives 0.1. A whole second would give 3 and is cut to 1,
// and on release the fall stops at 0 instead of passing it to -2.
TEST(InputAxis, SmoothingFollowsDeltaTime) {
  Input input;
  input.BeginFrame(Keys({Key::Right}), 1 / 30.f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.1f, 1e-6f);
  input.BeginFrame(Keys({Key::Right}), 1.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  input.BeginFrame(Keys({}), 1.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(InputTouch, PointerDrivesTouchZeroAndPrimaryButton) {
  struct Row {
    InputState state;
    int touchCount;
    Vec2 delta;
    bool held, down, up;
  };
  // Consecutive frames again: the third row's delta is (80, 55) - (50, 60) = (30, -5). A landing
  // has delta 0 because the earlier pointer position belongs to a hover or to a lifted finger, not
  // to this touch.
  const Row rows[] = {
      {Pointer(false, 10, 10), 0, {0, 0}, false, false, false},  // hover: no touch
      {Pointer(true, 50, 60), 1, {0, 0}, true, true, false},     // lands: no delta yet
      {Pointer(true, 80, 55), 1, {30, -5}, true, false, false},
      {Pointer(true, 80, 55), 1, {0, 0}, true, false, false},    // resting finger
      {Pointer(false, 90, 55), 0, {0, 0}, false, false, true},   // lifted
      {Pointer(true, 200, 300), 1, {0, 0}, true, true, false},   // lands elsewhere: no jump
  };
  Input input;
  int frame = 0;
  for (const Row& row : rows) {
    input.BeginFrame(row.state, 1 / 30.f);
    SCOPED_TRACE(frame++);
    EXPECT_EQ(input.TouchCount(), row.touchCount);
    // Touch 0 may be asked for with no touch present and then has a delta of 0.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, row.delta);
    // The position is compared only while there is a touch; the mouse position below follows the
    // pointer when hovering too.
    if (row.touchCount) {
      EXPECT_EQ(input.GetTouch(0).position, row.state.pointer);
    }
    EXPECT_EQ(input.GetMouseButton(0), row.held);
    EXPECT_EQ(input.GetMouseButtonDown(0), row.down);
    EXPECT_EQ(input.GetMouseButtonUp(0), row.up);
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(input.MousePosition(), row.state.pointer);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(0, 0));
  }
}

// The state's pointer is in touch units (540 across the screen's shorter side): a touch moves
// by them on every screen, and its position and the UI's pointer are the screen's pixels.
TEST(InputTouch, TravelIsInTouchUnitsAndPositionsInPixels) {
  struct Row {
    int width, height;
    float pixelsPerUnit;
  };
  const Row rows[] = {{540, 960, 1}, {1080, 1920, 2}, {390, 844, 390.0f / 540}, {844, 390, 390.0f / 540}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    Input input;
    input.SetScreen(row.width, row.height);
    EXPECT_FLOAT_EQ(input.PixelsPerTouchUnit(), row.pixelsPerUnit);
    input.BeginFrame(Pointer(true, 270, 100), 1 / 30.f);
    input.BeginFrame(Pointer(true, 324, 100), 1 / 30.f);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(54, 0)) << "a tenth of the short side, whatever its pixels";
    EXPECT_EQ(input.MousePosition(), Vec2(324, 100) * row.pixelsPerUnit);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(324, 100) * row.pixelsPerUnit);
  }
}

TEST(InputKeys, KeyDownOnlyInTheFrameItGoesDown) {
  Input input;
  input.BeginFrame(Keys({Key::C}), 1 / 30.f);
  EXPECT_TRUE(input.GetKeyDown(Key::C));
  EXPECT_TRUE(input.GetKey(Key::C));
  input.BeginFrame(Keys({Key::C}), 1 / 30.f);
  EXPECT_FALSE(input.GetKeyDown(Key::C));
  EXPECT_TRUE(input.GetKey(Key::C));
  // The frame without keys is needed: a press is a change from up to down, and without a release
  // in between C would merely count as held.
  input.BeginFrame(Keys({}), 1 / 30.f);
  input.BeginFrame(Keys({Key::C}), 1 / 30.f);
  EXPECT_TRUE(input.GetKeyDown(Key::C));
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
}

TEST(InputKeys, NamesRoundTrip) {
  // Key::Count ends the enum and is no key itself, so a key added before it is covered here
  // without a change.
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(KeyFromName(KeyName(key)), key);
  }
  // An unknown name gives an empty result, not some default key, and case matters.
  EXPECT_FALSE(KeyFromName("left"));
  EXPECT_FALSE(KeyFromName(""));
}

}  // namespace
