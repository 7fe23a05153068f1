#include "game/motion/texture_utils.h"

#include <algorithm>
#include <cmath>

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
}  // namespace

const RenderTarget* ExtensionMethod::ActiveRenderTarget() { return g_active; }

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
  for (int i = 0; i < w * h; ++i) {
    const int x = i % w, y = i / w;
    // Lower-left corners, no half-pixel offset: a same-size copy blends x-1 and x.
    dest.SetPixel(x, y, src.GetPixelBilinear(static_cast<float>(x) / fw, static_cast<float>(y) / fh));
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
