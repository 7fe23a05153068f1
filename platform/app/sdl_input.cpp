/*
 * Folds SDL's queued events into the InputState of a frame. Next takes an event and lets Undoes
 * decide by a dry run whether it must wait; Apply then hands it to the mouse, finger or window
 * part. Next compares against the state built so far, so an event it returns has to be applied
 * before Next is called again.
 */
#include "platform/app/sdl_input.h"

#include <algorithm>

#include <SDL.h>

#include <optional>

namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
  // Scancodes, so A and D sit beside each other on every keyboard layout.
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_F3: return Key::F3;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_M: return Key::M;
    default: return std::nullopt;
  }
}

}  // namespace

void SdlInput::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
  const int shorter = std::min(width, height);
  // The shorter side spans kTouchUnitsShortSide units at every window size; a side of zero gives a
  // scale of 1 instead of a division by zero.
  units_ = shorter > 0 ? kTouchUnitsShortSide / static_cast<float>(shorter) : 1.0f;
}

void SdlInput::Apply(const SDL_Event& event, InputState& state) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = KeyOf(event.key.keysym.scancode);
      if (key) state.keys[static_cast<size_t>(*key)] = event.type == SDL_KEYDOWN;
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ApplyMouse(event, state);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      ApplyFinger(event, state);
      return;
    case SDL_WINDOWEVENT:
      ApplyWindow(event, state);
      return;
    default:
      return;
  }
}

// Runs the event on copies, since Apply also changes the button, finger and size members. Say the
// pointer is up in start and a press has put it down in state: a release would change it a second
// time, so the answer is true. A plain move changes no press or key and gives false.
bool SdlInput::Undoes(const SDL_Event& event, const InputState& start, const InputState& state) const {
  SdlInput trial = *this;
  InputState after = state;
  trial.Apply(event, after);
  if (after.pointerDown != state.pointerDown && state.pointerDown != start.pointerDown) return true;
  for (size_t k = 0; k < state.keys.size(); ++k)
    if (after.keys[k] != state.keys[k] && state.keys[k] != start.keys[k]) return true;
  return false;
}

bool SdlInput::Next(SDL_Event& event, const InputState& start, const InputState& state) {
  if (holding_) {
    event = held_;
  } else if (!SDL_PollEvent(&event)) {
    return false;
  }
  // A held event is tested again like a new one; it passes once start and state agree, as at a
  // frame's beginning. On false the event argument may still have been filled in, and must not be
  // applied.
  holding_ = Undoes(event, start, state);
  if (holding_) held_ = event;
  return !holding_;
}

void SdlInput::ApplyMouse(const SDL_Event& event, InputState& state) {
  // SDL also reports a finger as a mouse; the finger events already carry it.
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    state.pointer = Vec2(event.motion.x, height_ - event.motion.y) * units_;
    return;
  }
  if (event.button.which == SDL_TOUCH_MOUSEID) return;
  state.pointer = Vec2(event.button.x, height_ - event.button.y) * units_;
  if (event.button.button != SDL_BUTTON_LEFT) return;
  mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
  // Either source can hold the pointer down, so letting go of one while the other is pressed is no
  // release.
  state.pointerDown = mouseDown_ || fingerDown_;
}

void SdlInput::ApplyFinger(const SDL_Event& event, InputState& state) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse reported as a finger
  if (event.type == SDL_FINGERDOWN) {
    if (fingerDown_) return;  // only the first finger down steers
    fingerDown_ = true;
    fingerId_ = f.fingerId;
  } else if (!fingerDown_ || f.fingerId != fingerId_) {
    return;
  } else if (event.type == SDL_FINGERUP) {
    // The lift still sets the position below, so the release lands where the finger left.
    fingerDown_ = false;
  }
  state.pointer = Vec2(f.x * width_, (1.0f - f.y) * height_) * units_;
  state.pointerDown = mouseDown_ || fingerDown_;
}

void SdlInput::ApplyWindow(const SDL_Event& event, InputState& state) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SetWindowSize(event.window.data1, event.window.data2);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases never arrive at a window without focus; keys and a drag would stay stuck.
      mouseDown_ = false;
      // A finger still on the glass is ignored from here until a new finger goes down.
      fingerDown_ = false;
      state.pointerDown = false;
      state.keys = {};
      return;
    default:
      return;
  }
}
