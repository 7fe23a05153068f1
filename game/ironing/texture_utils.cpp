#include "game/ironing/texture_utils.h"

#include <algorithm>
#include <cstring>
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

typedef float F4 __attribute__((vector_size(16)));

// The read-back's working lists, kept between calls: the taps of every column and row, one
// source row as floats, and two source rows blended along x at every target column.
struct ScaleScratch {
  std::vector<Tap> columns, rows;
  std::vector<float> unit, weights;  // weights: each column's, once a channel
  std::vector<float> blended[2];
  // The last read-back's source and result, so that the next one redoes only the target rows
  // whose source rows or own pixels changed since: between two read-backs the iron touches a
  // few rows of its garment.
  std::vector<uint8_t> lastSource, lastOut, sourceRowChanged;
  int lastSw = -1, lastSh = -1, lastW = -1, lastH = -1;
  WrapMode lastWrap = WrapMode::Clamp;
  bool identity = false;
};
thread_local ScaleScratch g_scratch;

// The read-back's loops over every pixel. x86-64 builds carry an AVX2 copy beside the baseline
// one, chosen when the program loads: the same IEEE operations in wider registers (nothing is
// fused or reordered), so the same bytes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define PER_PIXEL __attribute__((target_clones("avx2", "default")))
#else
#define PER_PIXEL
#endif

// Bytes as the floats Texture::GetPixel gives for them.
PER_PIXEL void ToUnit(const uint8_t* __restrict bytes, float* __restrict out, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = static_cast<float>(bytes[j]) / 255.0f;
}

// From the second texel on, each channel blended with the same channel of the texel before it.
PER_PIXEL void BlendWithPrevious(const float* __restrict unit, const float* __restrict weights,
                                 float* __restrict out, size_t n) {
  for (size_t j = 4; j < n; ++j) out[j] = unit[j - 4] + (unit[j] - unit[j - 4]) * weights[j];
}

// Two rows blended along y and rounded to bytes, halves away from zero (v - whole is exact for
// v in 0..256).
PER_PIXEL void BlendRows(const float* __restrict lo, const float* __restrict hi, float t,
                         uint8_t* __restrict out, size_t n) {
  for (size_t j = 0; j < n; ++j) {
    const float v = (lo[j] + (hi[j] - lo[j]) * t) * 255.0f;
    const int whole = static_cast<int>(v);
    out[j] = static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
  }
}

}  // namespace

const RenderTarget* ExtensionMethod::ActiveRenderTarget() { return g_active; }

void ExtensionMethod::ReserveScaleTexture(int sourceWidth, int sourceHeight, int targetWidth,
                                          int targetHeight) {
  const size_t sw = static_cast<size_t>(std::max(0, sourceWidth)), sh = static_cast<size_t>(std::max(0, sourceHeight));
  g_scratch.lastSource.reserve(sw * sh * 4);
  g_scratch.sourceRowChanged.reserve(sh);
  g_scratch.lastOut.reserve(static_cast<size_t>(std::max(0, targetWidth)) * static_cast<size_t>(std::max(0, targetHeight)) * 4);
  g_scratch.columns.reserve(static_cast<size_t>(std::max(0, targetWidth)));
  g_scratch.rows.reserve(static_cast<size_t>(std::max(0, targetHeight)));
  g_scratch.unit.reserve(static_cast<size_t>(std::max(0, sourceWidth)) * 4);
  g_scratch.weights.reserve(static_cast<size_t>(std::max(0, targetWidth)) * 4);
  for (auto& row : g_scratch.blended) row.reserve(static_cast<size_t>(std::max(0, targetWidth)) * 4);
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
  ScaleScratch& last = g_scratch;
  if (src.Width() <= 0 || src.Height() <= 0) {
    std::fill(dest.Pixels().begin(), dest.Pixels().end(), uint8_t{0});
    dest.Apply();
    last.lastSw = -1;
    return true;
  }
  // Lower-left corners, no half-pixel offset: a same-size copy blends x-1 and x. This is
  // src.GetPixelBilinear(x / w, y / h) for every pixel, with the same arithmetic, but with the
  // taps and weights of each column and row worked out once: the iron reads its garment back
  // every frame it leaves one.
  // The taps, weights and results depend on the sizes and the wrap alone: kept while they hold.
  const int sh = src.Height();
  const bool comparable = last.lastSw == src.Width() && last.lastSh == sh && last.lastW == w &&
                          last.lastH == h && last.lastWrap == src.wrap;
  std::vector<Tap>& columns = g_scratch.columns;
  std::vector<Tap>& rows = g_scratch.rows;
  if (!comparable) {
    Taps(w, fw, src.Width(), src.wrap, columns);
    Taps(h, fh, src.Height(), src.wrap, rows);
  }
  // The blend along x of each source row in use, made once for every target row that taps it;
  // then each target row is one pass over floats, the channels side by side.
  const Tap* const cols = columns.data();
  const size_t srcFloats = static_cast<size_t>(src.Width()) * 4, rowFloats = static_cast<size_t>(w) * 4;
  g_scratch.unit.resize(srcFloats);
  float* const unit = g_scratch.unit.data();
  float* blended[2];
  for (int k = 0; k < 2; ++k) {
    g_scratch.blended[k].resize(rowFloats);
    blended[k] = g_scratch.blended[k].data();
  }
  // A same-size copy (the iron's) taps each column's own texel and the one before it.
  bool& identity = last.identity;
  if (!comparable) {
    identity = w == src.Width();
    for (int x = 1; x < w && identity; ++x) identity = cols[x].i0 == x - 1 && cols[x].i1 == x;
  }
  // Its columns' weights once a channel, for the blend over floats.
  float* weights = nullptr;
  if (identity) {
    g_scratch.weights.resize(rowFloats);
    weights = g_scratch.weights.data();
    if (!comparable)
      for (size_t j = 0; j < rowFloats; ++j) weights[j] = cols[j / 4].t;
  }
  int cached[2] = {-1, -1};
  const uint8_t* const in = src.Pixels().data();
  auto rowOf = [&](int i, int keep) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (cached[k] == i) return blended[k];
    const int k = keep == 0 ? 1 : 0;  // overwrite the slot the other tap does not hold
    const uint8_t* const p = in + static_cast<size_t>(i) * srcFloats;
    ToUnit(p, unit, srcFloats);
    float* const out = blended[k];
    if (identity) {
      // Column x blends texels x - 1 and x: two reads of one row, one float apart by a texel.
      for (int c = 0; c < 4; ++c) {
        const float a = unit[static_cast<size_t>(cols[0].i0) * 4 + static_cast<size_t>(c)];
        out[c] = a + (unit[static_cast<size_t>(cols[0].i1) * 4 + static_cast<size_t>(c)] - a) * weights[c];
      }
      BlendWithPrevious(unit, weights, out, rowFloats);
    } else {
      for (int x = 0; x < w; ++x) {
        const Tap c = cols[x];
        F4 pa, pb;
        std::memcpy(&pa, unit + static_cast<size_t>(c.i0) * 4, sizeof pa);
        std::memcpy(&pb, unit + static_cast<size_t>(c.i1) * 4, sizeof pb);
        const F4 lo = pa + (pb - pa) * c.t;
        std::memcpy(out + static_cast<size_t>(x) * 4, &lo, sizeof lo);
      }
    }
    cached[k] = i;
    return out;
  };
  // A target row is its two source rows' function alone (same sizes, same wrap): where both
  // and the row itself are as the last read-back left them, it already holds its result.
  last.lastSource.resize(static_cast<size_t>(sh) * srcFloats);
  last.lastOut.resize(static_cast<size_t>(h) * rowFloats);
  last.sourceRowChanged.resize(static_cast<size_t>(sh));
  uint8_t* const prevIn = last.lastSource.data();
  for (int i = 0; i < sh; ++i) {
    const size_t at = static_cast<size_t>(i) * srcFloats;
    const bool changed = !comparable || std::memcmp(in + at, prevIn + at, srcFloats) != 0;
    last.sourceRowChanged[static_cast<size_t>(i)] = changed;
    if (changed) std::memcpy(prevIn + at, in + at, srcFloats);
  }
  const uint8_t* const rowChanged = last.sourceRowChanged.data();
  uint8_t* const pixels = dest.Pixels().data();
  uint8_t* const prevOut = last.lastOut.data();
  for (int y = 0; y < h; ++y) {
    const Tap& r = rows[static_cast<size_t>(y)];
    uint8_t* const row = pixels + static_cast<size_t>(y) * rowFloats;
    uint8_t* const prevRow = prevOut + static_cast<size_t>(y) * rowFloats;
    if (comparable && !rowChanged[r.i0] && !rowChanged[r.i1] && std::memcmp(row, prevRow, rowFloats) == 0)
      continue;
    const float* const lo = rowOf(r.i0, -1);
    const int slot0 = cached[0] == r.i0 ? 0 : 1;
    const float* const hi = rowOf(r.i1, slot0);
    BlendRows(lo, hi, r.t, row, rowFloats);
    std::memcpy(prevRow, row, rowFloats);
  }
  last.lastSw = src.Width(), last.lastSh = sh, last.lastW = w, last.lastH = h, last.lastWrap = src.wrap;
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
