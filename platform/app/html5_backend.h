#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/app_backend.h"
#include "platform/app/html5_input.h"

// The web page's canvas with a WebGL2 context, for the browser build. The canvas fills the
// space the page gives it at the pixel ratio the page chooses (see web_pixel_ratio); touch
// and mouse on the canvas and keys on the page reach the input state. The browser presents
// each frame when the animation frame returns, and the page's own loop calls App::Step (the
// main loop cannot block in a browser).
class Html5Backend : public AppBackend {
 public:
  // `canvas` is a CSS selector of the page's canvas. Null, with the reason, without WebGL2.
  static std::unique_ptr<Html5Backend> Create(const char* canvas, std::string& error);
  ~Html5Backend() override;
  const char* Name() const override { return "html5"; }
  bool HasGl() const override { return true; }
  bool Offscreen() const override { return false; }
  bool RealTime() const override { return true; }
  bool EscapeQuits() const override { return false; }
  bool PacedByDisplay() const override { return true; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  ScreenInsets SafeArea() const override { return safeArea_; }
  // The drawing buffer's pixels per CSS pixel as rounded to whole pixels, the larger way: a
  // size in points then covers at least that many CSS pixels both ways.
  float PixelsPerPoint() const override;
  Events PollEvents(InputState& state) override;
  // The game stands still while the page's tab is hidden and goes on where it was when shown.
  bool Paused() const override { return hidden_; }

  Html5Input& Input() { return input_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

 private:
  Html5Backend() = default;
  // Matches the drawing buffer to the canvas's CSS size and the pixel ratio, and reads the
  // page's safe-area insets.
  void ReadSize();

  std::string canvas_;
  intptr_t context_ = 0;
  Html5Input input_;
  double cssWidth_ = 0, cssHeight_ = 0, ratio_ = 0;
  int width_ = 1, height_ = 1;
  bool hidden_ = false;
  ScreenInsets safeArea_;
};
