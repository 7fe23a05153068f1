#include "game/motion/texture_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace {
// Which render target the operations last made active. The GPU read-back addresses its target
// directly, so this is bookkeeping for callers that ask, not state the GPU depends on.
const RenderTarget* g_active = nullptr;

// The stand-in for the temporary render target a stretched copy goes through. It lives on so
// that the active target never refers to a released one.
RenderTarget& Scratch() {
  static RenderTarget scratch;
  return scratch;
}

// A render target's contents live on the GPU: bring them to its CPU pixels first.
void ReadBackIfTarget(Texture& t) {
  if (auto* rt = dynamic_cast<RenderTarget*>(&t)) rt->ReadBack();
}

bool ValidSize(int w, int h) { return w > 0 && h > 0; }

// The two source texels a bilinear sample along one axis blends, and the weight of the second.
struct Tap {
  int i0, i1;
  float t;
};

int Wrap(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
  const int r = i % n;
  return r < 0 ? r + n : r;
}

// The taps of coordinates i / count (i = 0..count-1) on an axis of size texels, as
// Texture::GetPixelBilinear finds them.
void Taps(int count, float fcount, int size, WrapMode wrap, std::vector<Tap>& out) {
  out.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float s = static_cast<float>(i) / fcount * static_cast<float>(size) - 0.5f;
    const float s0 = std::floor(s);
    const int i0 = static_cast<int>(std::clamp(s0, -1.0e6f, 1.0e6f));
    out[static_cast<size_t>(i)] = {Wrap(i0, size, wrap), Wrap(i0 + 1, size, wrap), s - s0};
  }
}

// Byte k as the float Texture::GetPixel gives for it.
const std::array<float, 256> kUnit = [] {
  std::array<float, 256> a{};
  for (int k = 0; k < 256; ++k) a[static_cast<size_t>(k)] = static_cast<float>(k) / 255.0f;
  return a;
}();

typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

F4 Unit4(const uint8_t* p) { return F4{kUnit[p[0]], kUnit[p[1]], kUnit[p[2]], kUnit[p[3]]}; }

// The read-back's working lists, kept between calls: the taps of every column and row, and
// the two source rows in use as floats.
struct ScaleScratch {
  std::vector<Tap> columns, rows;
  std::vector<F4> cache[2];
};
thread_local ScaleScratch g_scratch;

}  // namespace

const RenderTarget* ExtensionMethod::ActiveRenderTarget() { return g_active; }

void ExtensionMethod::ReserveScaleTexture(int sourceWidth, int targetWidth, int targetHeight) {
  g_scratch.columns.reserve(static_cast<size_t>(std::max(0, targetWidth)));
  g_scratch.rows.reserve(static_cast<size_t>(std::max(0, targetHeight)));
  for (auto& row : g_scratch.cache) row.reserve(static_cast<size_t>(std::max(0, sourceWidth)));
}

bool ExtensionMethod::ScaleTexture(RenderTarget* renTex, int targetWidth, int targetHeight,
                                   Texture& dest) {
  if (!renTex) return false;
  g_active = renTex;
  renTex->ReadBack();
  // The render target's CPU pixels serve as the read-back copy S.
  const Texture& src = *renTex;
  const int w = std::max(0, targetWidth), h = std::max(0, targetHeight);
  if (dest.Width() != w || dest.Height() != h) dest.Resize(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (src.Width() <= 0 || src.Height() <= 0) {
    std::fill(dest.Pixels().begin(), dest.Pixels().end(), uint8_t{0});
    dest.Apply();
    return true;
  }
  // Lower-left corners, no half-pixel offset: a same-size copy blends x-1 and x. This is
  // src.GetPixelBilinear(x / w, y / h) for every pixel, with the same arithmetic, but with the
  // taps and weights of each column and row worked out once: the iron reads its garment back
  // every frame it leaves one.
  std::vector<Tap>& columns = g_scratch.columns;
  std::vector<Tap>& rows = g_scratch.rows;
  Taps(w, fw, src.Width(), src.wrap, columns);
  Taps(h, fh, src.Height(), src.wrap, rows);
  // Each source row in use as floats, converted once for every output row that taps it.
  std::vector<F4>* cache = g_scratch.cache;
  int cached[2] = {-1, -1};
  const size_t srcW = static_cast<size_t>(src.Width());
  const uint8_t* in = src.Pixels().data();
  auto rowOf = [&](int i, int keep) -> const F4* {
    for (int k = 0; k < 2; ++k)
      if (cached[k] == i) return cache[k].data();
    const int k = keep == 0 ? 1 : 0;  // overwrite the slot the other tap does not hold
    std::vector<F4>& row = cache[k];
    row.resize(srcW);
    const uint8_t* p = in + static_cast<size_t>(i) * srcW * 4;
    for (size_t x = 0; x < srcW; ++x) row[x] = Unit4(p + x * 4);
    cached[k] = i;
    return row.data();
  };
  uint8_t* out = dest.Pixels().data();
  for (int y = 0; y < h; ++y) {
    const Tap& r = rows[static_cast<size_t>(y)];
    const F4* row0 = rowOf(r.i0, -1);
    const int slot0 = cached[0] == r.i0 ? 0 : 1;
    const F4* row1 = rowOf(r.i1, slot0);
    for (int x = 0; x < w; ++x, out += 4) {
      const Tap& c = columns[static_cast<size_t>(x)];
      // The four channels side by side: the same operations on each lane as a scalar blend.
      const F4 pa = row0[c.i0], pb = row0[c.i1], pc = row1[c.i0], pd = row1[c.i1];
      const F4 lo = pa + (pb - pa) * c.t, hi = pc + (pd - pc) * c.t;
      const F4 v = (lo + (hi - lo) * r.t) * 255.0f;
      // Rounding halves away from zero, exactly (v - whole is exact for v in 0..256).
      const I4 whole = __builtin_convertvector(v, I4);
      const I4 up = (v - __builtin_convertvector(whole, F4)) >= 0.5f;
      const I4 bytes = whole - up;  // a true comparison is -1
      for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(bytes[k]);
    }
  }
  dest.Apply();
  return true;
}

std::unique_ptr<Texture> ExtensionMethod::ScaleTexture(RenderTarget* renTex, int targetWidth,
                                                       int targetHeight) {
  auto dest = std::make_unique<Texture>(std::max(0, targetWidth), std::max(0, targetHeight));
  if (!ScaleTexture(renTex, targetWidth, targetHeight, *dest)) return nullptr;
  return dest;
}

std::unique_ptr<Texture> ExtensionMethod::TexResize(Texture* texture, int sizeX, int sizeY) {
  if (!texture || !ValidSize(sizeX, sizeY)) return nullptr;
  ReadBackIfTarget(*texture);
  RenderTarget& scratch = Scratch();
  if (scratch.Width() != sizeX || scratch.Height() != sizeY) scratch.Resize(sizeX, sizeY);
  scratch.filter = FilterMode::Point;
  g_active = &scratch;
  auto out = std::make_unique<Texture>(sizeX, sizeY);
  out->filter = FilterMode::Point;
  const int sw = texture->Width(), sh = texture->Height();
  if (ValidSize(sw, sh)) {
    for (int y = 0; y < sizeY; ++y) {
      // Point filtering of a stretched blit: the source pixel under the destination's centre.
      const int sy = std::min(sh - 1, static_cast<int>((y + 0.5f) * sh / sizeY));
      for (int x = 0; x < sizeX; ++x) {
        const int sx = std::min(sw - 1, static_cast<int>((x + 0.5f) * sw / sizeX));
        out->SetPixel(x, y, texture->GetPixel(sx, sy));
      }
    }
  }
  scratch.Pixels() = out->Pixels();
  out->Apply();
  return out;
}

Rgba ExtensionMethod::GetPixelFromUV(Vec2 texCoord, const Texture& tex) {
  // Single-precision products, rounded to nearest with ties to even (the default rounding mode).
  const float fx = texCoord.x * static_cast<float>(tex.Width());
  const float fy = texCoord.y * static_cast<float>(tex.Height());
  if (!std::isfinite(fx) || !std::isfinite(fy)) return Rgba{0, 0, 0, 0};
  const float rx = std::clamp(std::nearbyint(fx), -1.0e9f, 1.0e9f);
  const float ry = std::clamp(std::nearbyint(fy), -1.0e9f, 1.0e9f);
  return tex.GetPixel(static_cast<int>(rx), static_cast<int>(ry));
}

std::unique_ptr<Texture> ExtensionMethod::toTexture2D(Texture* mainTex) {
  if (!mainTex) return nullptr;
  const RenderTarget* previous = g_active;
  ReadBackIfTarget(*mainTex);
  auto out = std::make_unique<Texture>(mainTex->Width(), mainTex->Height());
  out->Pixels() = mainTex->Pixels();
  out->Apply();
  g_active = previous;
  return out;
}
