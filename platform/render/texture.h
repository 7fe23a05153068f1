#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gpu_version.h"
#include "platform/core/asset.h"

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 image readable on the CPU, with a GPU copy uploaded when it changed (Apply).
// Row 0 is the bottom row (texture coordinate v = 0).
class Texture : public Asset {
 public:
  static constexpr const char* kTypeName = "Texture";

  Texture() = default;
  Texture(int width, int height);
  virtual ~Texture() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Reallocates; contents become transparent black.
  void Resize(int width, int height);

  // Out-of-range coordinates are clamped (or wrapped with WrapMode::Repeat).
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba c);
  // Bilinear sample at texture coordinates (u, v) in 0..1.
  Rgba GetPixelBilinear(float u, float v) const;
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Marks the CPU pixels as changed: the GPU copy is uploaded before the next draw.
  void Apply() { version_ = NextGpuVersion(); }
  uint64_t Version() const { return version_; }

  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Repeat;

  // Owned by the GPU backend; opaque here.
  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;

 protected:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = NextGpuVersion();
};
