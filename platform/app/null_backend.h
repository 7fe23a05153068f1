#pragma once
#include "platform/app/app_backend.h"

// No GL at all: the world runs and nothing is drawn (pure logic runs, machines without EGL).
class NullBackend : public AppBackend {
 public:
  NullBackend(int width, int height) : width_(width), height_(height) {}
  const char* Name() const override { return "none"; }
  bool HasGl() const override { return false; }
  bool Offscreen() const override { return true; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  int width_, height_;
};
