/*
 * Keeps the CPU side of an image: sizing, texel access and bilinear sampling. Texel (x, y) starts
 * at byte (y * width + x) * 4. Reads outside the image go through Wrap. Resize takes a new version
 * but SetPixel does not, so a batch of writes must end with Apply to reach the GPU copy.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>


namespace {
// Rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

int Wrap(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
  // The remainder keeps the sign of i: -1 in a width of 4 gives -1, moved up to column 3.
  const int r = i % n;
  return r < 0 ? r + n : r;
}
}  // namespace

Texture::Texture(int width, int height) { Resize(width, height); }

void Texture::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  version_ = NextGpuVersion();
}

Rgba Texture::GetPixel(int x, int y) const {
  if (width_ <= 0 || height_ <= 0) return Rgba{0, 0, 0, 0};
  x = Wrap(x, width_, wrap);
  y = Wrap(y, height_, wrap);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Rgba c) {
  // Writes outside the image are dropped: clamping them would smear the edge pixels.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Rgba Texture::GetPixelBilinear(float u, float v) const {
  if (width_ <= 0 || height_ <= 0 || !std::isfinite(u) || !std::isfinite(v)) return Rgba{0, 0, 0, 0};
  // Texel centres sit at half-integer coordinates.
  const float x = u * width_ - 0.5f;
  const float y = v * height_ - 0.5f;
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const float tx = x - fx0;
  const float ty = y - fy0;
  // Limited before the cast, since converting a float beyond int's range is undefined; x0 + 1
  // cannot overflow either.
  const int x0 = static_cast<int>(std::clamp(fx0, -1.0e6f, 1.0e6f));
  const int y0 = static_cast<int>(std::clamp(fy0, -1.0e6f, 1.0e6f));
  // At u = 0, x is -0.5, so columns -1 and 0 mix half and half. Repeat takes the last column for
  // -1, Clamp takes column 0 twice.
  const Rgba a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0);
  const Rgba c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) {
    return math::Lerp(math::Lerp(p, q, tx), math::Lerp(r, s, tx), ty);
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
          mix(a.a, b.a, c.a, d.a)};
}
