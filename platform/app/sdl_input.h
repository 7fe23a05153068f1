#pragma once
// Turns SDL events into the engine's InputState: the desktop and phone source of input.
//
// The left mouse button and the first finger down both drive the pointer (a mouse drag acts as
// touch 0). Positions are pixels with the origin bottom left: mouse y is flipped with the
// window height, and SDL's normalised finger coordinates are scaled by the window size.
#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;

class SdlInput {
 public:
  // The window size in the units of SDL's mouse coordinates. Resize events update it too.
  void SetWindowSize(int width, int height);
  // Applies one event to the state that the next frame hands to Input::BeginFrame.
  void Apply(const SDL_Event& event, InputState& state);

 private:
  void ApplyMouse(const SDL_Event& event, InputState& state);
  void ApplyFinger(const SDL_Event& event, InputState& state);
  void ApplyWindow(const SDL_Event& event, InputState& state);

  int width_ = 540;
  int height_ = 960;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  int64_t fingerId_ = 0;  // the finger that acts as touch 0 while fingerDown_
};
