#pragma once
#include <cstdint>

#include "platform/render/texture.h"

// A texture that cameras draw into on the GPU. Bound to a material it shows what the target
// holds at drawing time; ReadBack copies the GPU contents into the CPU pixels.
class RenderTarget : public Texture {
 public:
  static constexpr const char* kTypeName = "RenderTarget";
  RenderTarget() = default;
  RenderTarget(int width, int height) : Texture(width, height) {}
  // False without a GPU (the CPU pixels then stay as they were).
  bool ReadBack();

  mutable uint32_t gpuFramebuffer = 0;
  mutable uint32_t gpuDepth = 0;
};
