#pragma once
#include <memory>
#include <string>

#include "platform/app/app_backend.h"
#include "platform/app/sdl_input.h"

struct SDL_Window;

// A resizable SDL2 window with a GL 3.3 core (or GLES 3.0) context. Closing it quits (Esc
// reaches the input, and the main loop quits on it), F11
// toggles fullscreen, F3 toggles gizmos, and the game pauses while the window is minimised.
class SdlWindowBackend : public AppBackend {
 public:
  static std::unique_ptr<SdlWindowBackend> Create(const char* title, int width, int height, std::string& error);
  ~SdlWindowBackend() override;
  const char* Name() const override { return "window"; }
  bool HasGl() const override { return true; }
  bool Offscreen() const override { return false; }
  bool RealTime() const override { return true; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Events PollEvents(InputState& state) override;
  bool Paused() const override { return minimised_; }
  void WaitWhilePaused() override;
  void Present() override;

 private:
  SdlWindowBackend() = default;
  void ReadSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SdlInput input_;
  int width_ = 0, height_ = 0;
  bool minimised_ = false;
  bool fullscreen_ = false;
};
