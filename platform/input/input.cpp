#include "platform/input/input.h"

#include <algorithm>

namespace {

bool Held(const InputState& s, Key k) { return s.keys[static_cast<size_t>(k)]; }

// +1 for right, -1 for left, 0 for neither or both directions.
float RawHorizontal(const InputState& s) {
  const bool right = Held(s, Key::Right) || Held(s, Key::D);
  const bool left = Held(s, Key::Left) || Held(s, Key::A);
  return static_cast<float>(right) - static_cast<float>(left);
}

constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Left", "Right", "A", "D", "C", "Escape", "F3", "F11", "Space", "M"};

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

float Input::PixelsPerTouchUnit(int width, int height) {
  const int shorter = std::min(width, height);
  return shorter > 0 ? static_cast<float>(shorter) / kTouchUnitsShortSide : 1.0f;
}

void Input::SetScreen(int width, int height) { pixelsPerUnit_ = PixelsPerTouchUnit(width, height); }

void Input::BeginFrame(const InputState& state, float dt) {
  prev_ = state_;
  state_ = state;

  // The first touch moves by the pointer's travel since the previous frame; the frame the
  // finger lands has no previous position to measure from, so its delta is zero.
  touchCount_ = state_.pointerDown ? 1 : 0;
  touch_ = Touch{};
  if (state_.pointerDown) {
    touch_.position = state_.pointer * pixelsPerUnit_;
    if (prev_.pointerDown) touch_.deltaPosition = state_.pointer - prev_.pointer;
  }

  const float raw = RawHorizontal(state_);
  if (raw == 0) {
    horizontal_ = math::MoveTowards(horizontal_, 0, kGravity * dt);
    return;
  }
  // Pressing the opposite direction starts from rest instead of first unwinding the old one.
  if (raw * horizontal_ < 0) horizontal_ = 0;
  horizontal_ = math::MoveTowards(horizontal_, raw, kSensitivity * dt);
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  return 0;
}
