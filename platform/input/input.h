#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/math.h"

enum class Key { Left, Right, A, D, C, Escape, F3, F11, Space, M, Count };

// The key's name as input scripts write it: "Left", "Right", "A", "D", "C", "Escape", "F3",
// "F11", "Space", "M".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// Pointer positions of an InputState are in touch units: the screen's pixels scaled so that
// its shorter side is kTouchUnitsShortSide units long, whatever its size and pixel ratio. A
// finger's travel then counts as the same share of the screen's width (held upright) on every
// phone and after a rotation, and the autopilot and a replayed recording, which write these
// units, steer the same on every screen. On a 540x960 screen a unit is a pixel.
inline constexpr float kTouchUnitsShortSide = 540;

struct Touch {
  Vec2 position{0, 0};       // pixels, origin bottom left
  Vec2 deltaPosition{0, 0};  // touch units moved since the previous frame
};

// One frame's raw input, as a source (SDL events, a script, a replay) reports it.
struct InputState {
  bool pointerDown = false;  // a finger, or the left mouse button (which acts as touch 0)
  Vec2 pointer{0, 0};        // touch units, origin bottom left
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};

  bool operator==(const InputState&) const = default;
};

// The input service the game reads. BeginFrame takes the frame's raw state and derives
// touches, pointer, key presses and the smoothed "Horizontal" axis.
//
// Axis smoothing (per frame, dt seconds): the raw value is +1 for Right/D, -1 for Left/A
// (0 for both); the axis moves toward it by sensitivity*dt (3/s), falls back toward 0 by
// gravity*dt (3/s) when no key is held, and snaps to 0 first when the raw value reverses.
class Input {
 public:
  // The screen in pixels, for the pointer's position in pixels; 540x960 until told.
  void SetScreen(int width, int height);
  float PixelsPerTouchUnit() const { return pixelsPerUnit_; }
  static float PixelsPerTouchUnit(int width, int height);
  void BeginFrame(const InputState& state, float dt);

  int TouchCount() const { return touchCount_; }
  Touch GetTouch(int index) const { return index == 0 ? touch_ : Touch{}; }
  float GetAxis(std::string_view name) const;
  bool GetMouseButton(int button) const { return button == 0 && state_.pointerDown; }
  bool GetMouseButtonDown(int button) const { return button == 0 && state_.pointerDown && !prev_.pointerDown; }
  bool GetMouseButtonUp(int button) const { return button == 0 && !state_.pointerDown && prev_.pointerDown; }
  // Pixels, origin bottom left (the UI's hit tests).
  Vec2 MousePosition() const { return state_.pointer * pixelsPerUnit_; }
  bool GetKey(Key k) const { return state_.keys[static_cast<size_t>(k)]; }
  bool GetKeyDown(Key k) const {
    return state_.keys[static_cast<size_t>(k)] && !prev_.keys[static_cast<size_t>(k)];
  }
  const InputState& State() const { return state_; }

  static constexpr float kSensitivity = 3;
  static constexpr float kGravity = 3;

 private:
  InputState state_;
  InputState prev_;
  Touch touch_;
  int touchCount_ = 0;
  float horizontal_ = 0;
  float pixelsPerUnit_ = 1;
};
