#pragma once
// Turns a web page's touch, mouse and key events into the engine's InputState: the phone
// browser's source of input. It knows nothing of the browser itself (the web backend feeds it),
// so it builds and is tested on the desktop too.
//
// As on the desktop, the first finger down and the left mouse button both drive the pointer.
// Events report CSS pixels from the canvas's top left; the state has touch units (see
// kTouchUnitsShortSide) with the origin bottom left. Events queue up between frames and Apply hands them to the next frame,
// except that a press and its release (or a release and a new press) never land in one frame:
// the second waits for the next frame, so that a quick tap is still seen as a tap.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

class Html5Input {
 public:
  Html5Input();
  // The canvas's size in CSS pixels (the events' units).
  void SetSize(float cssWidth, float cssHeight);

  void TouchStart(int64_t id, float x, float y);
  void TouchMove(int64_t id, float x, float y);
  // A finger lifted or its touch cancelled.
  void TouchEnd(int64_t id, float x, float y);
  // `button` as the DOM numbers them: 0 is the left button.
  void MouseDown(int button, float x, float y);
  void MouseMove(float x, float y);
  // A release anywhere on the page: the pointer stays where the last move left it.
  void MouseUp(int button);
  // `code` is KeyboardEvent.code (the key's place, whatever the layout). True for the keys that
  // the game takes, whose default action the page should then suppress.
  bool Key(std::string_view code, bool down);
  // The page lost focus: releases never arrive, so everything held is let go.
  void Blur();

  // Applies the queued events to the state for the coming frame.
  void Apply(InputState& state);
  bool Pending() const { return !queue_.empty(); }

 private:
  enum class Type : uint8_t { Press, Move, Release, Key, Blur };
  enum class Source : uint8_t { Mouse, Finger, None };
  struct Event {
    Type type;
    Source source;
    int64_t id;  // the finger; the key for Type::Key
    Vec2 pixel;
    bool down;   // Type::Key
  };

  Vec2 ToUnits(float x, float y) const;
  void Push(const Event& e);
  // Applies one event unless it would undo a change made earlier in the same frame.
  bool ApplyOne(const Event& e, InputState& state, bool& pointerFlipped, uint32_t& keysFlipped);

  std::vector<Event> queue_;
  float cssWidth_ = 1, cssHeight_ = 1;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  int64_t fingerId_ = 0;  // the finger that drives the pointer while fingerDown_
};
