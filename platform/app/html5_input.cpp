/*
 * Queues pointer and key events as they arrive and plays them into an InputState one frame at a
 * time. The handlers put what they accept through Push, which folds runs of moves; Apply drains
 * the queue from the front through ApplyOne and stops at the first event it refuses, so order
 * holds across frames. The mouse button and the steering finger are remembered separately, and
 * state.pointerDown is true while either is held. Positions are converted on entry, so SetSize has
 * to come before the events it should affect.
 */
#include "platform/app/html5_input.h"

#include <algorithm>
#include <optional>

namespace {

constexpr size_t kQueueReserve = 64;

std::optional<Key> KeyOfCode(std::string_view code) {
  if (code == "ArrowLeft") return Key::Left;
  if (code == "ArrowRight") return Key::Right;
  if (code == "KeyA") return Key::A;
  if (code == "KeyD") return Key::D;
  if (code == "KeyC") return Key::C;
  if (code == "Escape") return Key::Escape;
  if (code == "F3") return Key::F3;
  if (code == "F11") return Key::F11;
  if (code == "Space") return Key::Space;
  if (code == "KeyM") return Key::M;
  return std::nullopt;
}

}  // namespace

Html5Input::Html5Input() { queue_.reserve(kQueueReserve); }

void Html5Input::SetSize(float cssWidth, float cssHeight) {
  // A zero or negative size becomes 1, so ToUnits never divides by zero.
  cssWidth_ = cssWidth > 0 ? cssWidth : 1;
  cssHeight_ = cssHeight > 0 ? cssHeight : 1;
}

// Both axes share one scale, taken from the shorter side: on a 400 by 800 canvas x = 400 gives
// exactly kTouchUnitsShortSide, and y = 800, the bottom edge, gives 0.
Vec2 Html5Input::ToUnits(float x, float y) const {
  // The pixel ratio plays no part: a finger's travel is a share of the screen, not of its pixels.
  const float k = kTouchUnitsShortSide / std::min(cssWidth_, cssHeight_);
  return Vec2(x * k, (cssHeight_ - y) * k);
}

void Html5Input::Push(const Event& e) {
  // Moves between two frames only matter where they end: a burst of them takes one slot.
  if (e.type == Type::Move && !queue_.empty()) {
    // Only the newest slot is compared, so a press between two moves keeps them apart and still
    // lands at its own place.
    Event& last = queue_.back();
    if (last.type == Type::Move && last.source == e.source && last.id == e.id) {
      last.pixel = e.pixel;
      return;
    }
  }
  queue_.push_back(e);
}

void Html5Input::TouchStart(int64_t id, float x, float y) {
  Push({Type::Press, Source::Finger, id, ToUnits(x, y), true});
}
void Html5Input::TouchMove(int64_t id, float x, float y) {
  Push({Type::Move, Source::Finger, id, ToUnits(x, y), false});
}
void Html5Input::TouchEnd(int64_t id, float x, float y) {
  Push({Type::Release, Source::Finger, id, ToUnits(x, y), false});
}

void Html5Input::MouseDown(int button, float x, float y) {
  // Other buttons only move the pointer.
  Push({button == 0 ? Type::Press : Type::Move, Source::Mouse, 0, ToUnits(x, y), true});
}
void Html5Input::MouseMove(float x, float y) { Push({Type::Move, Source::Mouse, 0, ToUnits(x, y), false}); }
void Html5Input::MouseUp(int button) {
  if (button == 0) Push({Type::Release, Source::None, 0, Vec2(0, 0), false});
}

bool Html5Input::Key(std::string_view code, bool down) {
  const auto key = KeyOfCode(code);
  if (!key) return false;
  Push({Type::Key, Source::None, static_cast<int64_t>(*key), Vec2(0, 0), down});
  // Escape and F11 keep their meaning to the browser (leave fullscreen, enter it).
  return *key != Key::Escape && *key != Key::F11;
}

void Html5Input::Blur() { Push({Type::Blur, Source::None, 0, Vec2(0, 0), false}); }

// Works on copies of the held flags and commits them after the last refusal, so a refused event
// changes neither the state nor the members and can be tried again next frame. True also drops
// events that have no effect.
bool Html5Input::ApplyOne(const Event& e, InputState& state, bool& pointerFlipped, uint32_t& keysFlipped) {
  bool mouse = mouseDown_, finger = fingerDown_;
  switch (e.type) {
    case Type::Key: {
      // Key values must stay below 32, the width of the mask.
      const uint32_t bit = 1u << e.id;
      bool& held = state.keys[static_cast<size_t>(e.id)];
      // A held key's repeated down events end here and do not count as a flip.
      if (held == e.down) return true;
      // Down then up in one frame: the down sets the bit, the up is refused and waits.
      if (keysFlipped & bit) return false;
      keysFlipped |= bit;
      held = e.down;
      return true;
    }
    case Type::Blur:
      mouse = finger = false;
      break;
    case Type::Press:
      if (e.source == Source::Mouse) mouse = true;
      else if (!fingerDown_) finger = true;  // only the first finger down steers
      else return true;
      break;
    case Type::Release:
      if (e.source == Source::Finger) {
        if (!fingerDown_ || e.id != fingerId_) return true;
        finger = false;
      } else {
        mouse = false;
      }
      break;
    case Type::Move:
      if (e.source == Source::Finger && (!fingerDown_ || e.id != fingerId_)) return true;
      if (e.source == Source::Mouse && fingerDown_) return true;  // a finger is steering
      break;
  }
  // With mouse and finger both held, letting one go leaves this true, so it is no flip.
  const bool down = mouse || finger;
  if (down != state.pointerDown) {
    if (pointerFlipped) return false;
    pointerFlipped = true;
  }
  if (e.type == Type::Blur) {
    // Clearing a key that changed this frame could hide its press; with no key held there is
    // nothing to lose.
    if (state.keys != decltype(state.keys){} && keysFlipped) return false;
    state.keys = {};
  }
  if (e.type == Type::Press && e.source == Source::Finger) fingerId_ = e.id;
  mouseDown_ = mouse;
  fingerDown_ = finger;
  state.pointerDown = down;
  // Mouse releases and blurs carry a placeholder (0, 0) that must not move the pointer.
  if (e.source != Source::None) state.pointer = e.pixel;
  return true;
}

void Html5Input::Apply(InputState& state) {
  bool pointerFlipped = false;
  uint32_t keysFlipped = 0;
  size_t done = 0;
  while (done < queue_.size() && ApplyOne(queue_[done], state, pointerFlipped, keysFlipped)) ++done;
  // The refused event and all behind it stay queued for the next call.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
}
