#pragma once
#include "platform/input/input.h"
#include "platform/scene/engine.h"

// What the main loop needs of a platform: a GL context (or none), the size of the screen,
// input events and presenting a frame. Backends: an SDL window, a headless EGL context, and
// none at all (no GL: nothing is drawn). The web build adds its own.
class AppBackend {
 public:
  // What the last PollEvents saw besides input.
  struct Events {
    bool quit = false;           // the window was closed
    bool toggleGizmos = false;   // F3
  };

  virtual ~AppBackend() = default;
  virtual const char* Name() const = 0;
  // A GL context is current on this thread.
  virtual bool HasGl() const = 0;
  // The screen is a buffer of the GPU device (no default framebuffer to show).
  virtual bool Offscreen() const = 0;
  // A player is watching (a window, a page): frames are paced to the clock, and the run goes on
  // until the player quits, rather than running as fast as possible until the game is over.
  virtual bool RealTime() const { return false; }
  // The loop turns once per display refresh and must not block (a browser's animation frames):
  // the pacer waits by skipping turns. Otherwise it sleeps until the next frame is due.
  virtual bool PacedByDisplay() const { return false; }
  // The Escape key going down in a frame's input ends the run. A browser keeps Escape for
  // itself (leaving fullscreen), and a page has nowhere to quit to.
  virtual bool EscapeQuits() const { return true; }
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The screen's edges that UI must keep clear of, in pixels (a phone's notch and bars).
  virtual ScreenInsets SafeArea() const { return {}; }
  // Screen pixels per point (a CSS pixel on the page): where a UI's least sizes are set.
  virtual float PixelsPerPoint() const { return 1; }
  // Applies pending events to the input state.
  virtual Events PollEvents(InputState& /*state*/) { return {}; }
  // While true the game is paused (a minimised window); the loop waits instead of ticking.
  virtual bool Paused() const { return false; }
  // Blocks briefly for the next event while paused.
  virtual void WaitWhilePaused() {}
  virtual void Present() {}
  // The clock a watched run is paced by, in seconds of a steady clock.
  virtual double Now() const;
};
