#pragma once
#include <memory>
#include <string>

#include "platform/app/app_backend.h"

class HeadlessGlContext;

// An offscreen GL context (EGL surfaceless): frames are drawn, read back and dumped, never shown.
class HeadlessBackend : public AppBackend {
 public:
  // Null, with the reason, when there is no usable EGL.
  static std::unique_ptr<HeadlessBackend> Create(int width, int height, std::string& error);
  ~HeadlessBackend() override;
  const char* Name() const override { return "headless"; }
  bool HasGl() const override { return true; }
  bool Offscreen() const override { return true; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present() override;
  // The context current on the calling thread, or on none (for another thread to take it).
  void MakeCurrent();
  void ReleaseCurrent();

 private:
  HeadlessBackend() = default;
  std::unique_ptr<HeadlessGlContext> context_;
  int width_ = 0, height_ = 0;
};
