#pragma once
// Turns SDL events into the engine's InputState: the desktop and phone source of input.
//
// The left mouse button and the first finger down both drive the pointer (a mouse drag acts as
// touch 0). Positions are pixels with the origin bottom left: mouse y is flipped with the
// window height, and SDL's normalised finger coordinates are scaled by the window size; both are
// then in touch units (see kTouchUnitsShortSide).
#include <SDL_events.h>

#include <cstdint>

#include "platform/input/input.h"

class SdlInput {
 public:
  // The window size in the units of SDL's mouse coordinates. Resize events update it too.
  void SetWindowSize(int width, int height);
  // Applies one event to the state that the next frame hands to Input::BeginFrame.
  void Apply(const SDL_Event& event, InputState& state);
  // True when the event would change back what the frame's events so far changed (a click's
  // release after its press, a key let go after it went down); `start` is the state the frame's
  // events began from. Such an event waits for the next frame, so a quick tap is still seen.
  bool Undoes(const SDL_Event& event, const InputState& start, const InputState& state) const;
  // Takes the next event for this frame into `event`: false when there is none or the next one
  // waits for the next frame (see Undoes). Events are taken from SDL's queue one by one, never
  // peeked at: one that waits is held here and comes first in the next frame.
  bool Next(SDL_Event& event, const InputState& start, const InputState& state);

 private:
  void ApplyMouse(const SDL_Event& event, InputState& state);
  void ApplyFinger(const SDL_Event& event, InputState& state);
  void ApplyWindow(const SDL_Event& event, InputState& state);

  int width_ = 540;
  int height_ = 960;
  float units_ = 1;  // touch units per window unit
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  int64_t fingerId_ = 0;  // the finger that acts as touch 0 while fingerDown_
  // An event taken from SDL's queue that waits for the next frame. At most one: it undoes
  // nothing when it comes first in a frame, so the next frame always takes it.
  SDL_Event held_{};
  bool holding_ = false;
};
