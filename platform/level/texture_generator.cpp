/*
 * Fills a texture pixel by pixel from a pattern description. Most kinds judge a pixel by its
 * centre in 0..1 coordinates, so their layout holds at different sizes; noise hashes the pixel's
 * index instead. Apply runs once, after the last pixel is set.
 */
#include "platform/level/texture_generator.h"

#include <cmath>
#include <cstdint>

#include "platform/render/texture.h"

namespace {
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
}  // namespace

bool GenerateTexture(Texture& tex, const TexturePattern& p) {
  const int w = tex.Width(), h = tex.Height();
  // A count of 0 or less becomes one cell.
  const int cells = p.cells > 0 ? p.cells : 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      Rgba c = p.color;
      if (p.kind == "solid") {
      } else if (p.kind == "checker") {
        const int cx = static_cast<int>(u * static_cast<float>(cells));
        const int cy = static_cast<int>(v * static_cast<float>(cells));
        // With 8 cells, u = 0.3 and v = 0.1 fall in cells 2 and 0; the sum is even, so color
        // stays.
        if ((cx + cy) % 2) c = p.color2;
      } else if (p.kind == "stripes") {
        if (static_cast<int>(v * static_cast<float>(cells)) % 2) c = p.color2;
      } else if (p.kind == "dots") {
        const float fu = u * static_cast<float>(cells) - std::floor(u * static_cast<float>(cells)) - 0.5f;
        const float fv = v * static_cast<float>(cells) - std::floor(v * static_cast<float>(cells)) - 0.5f;
        // Distance from the cell's centre in cell widths: 0.09 is 0.3 squared, so a dot spans 0.6
        // of its cell.
        if (fu * fu + fv * fv < 0.09f) c = p.color2;
      } else if (p.kind == "gradient") {
        c = Mix(p.color, p.color2, v);
      } else if (p.kind == "noise") {
        const uint32_t r = Hash(static_cast<uint32_t>(x + y * w) * 2654435761u + static_cast<uint32_t>(cells));
        // The low 8 bits give 0..1, then halved: color2 is at most half of the mix.
        c = Mix(p.color, p.color2, static_cast<float>(r & 255u) / 255.0f * 0.5f);
      } else if (p.kind == "creases") {
        const float fold = std::sin((u * 3.0f + v * 1.5f) * 6.2831853f) *
                           std::sin((u * 1.2f - v * 2.6f) * 6.2831853f);
        c = Mix(p.color, p.color2, 0.5f + 0.5f * fold);
      } else {
        // Reached at the first pixel, before anything is written or applied.
        return false;
      }
      tex.SetPixel(x, y, c);
    }
  }
  tex.Apply();
  return true;
}
