#include "game/ironing/paint_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/ironing/ironing_controller.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {

// The texel column of each column of the target under an upright quad, and its runs of
// consecutive texels as byte offsets into a target row and a texel row; kept for their capacity.
struct Run {
  size_t to, from, bytes;
};
std::vector<int> g_columns;
std::vector<Run> g_runs;

// Rounded half away from zero, as lround does, without its call (v - whole is exact here).
uint8_t ToByte(float v) {
  const float b = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  const int whole = static_cast<int>(b);
  return static_cast<uint8_t>(whole + (b - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

bool Visible(const SceneObject& o, uint32_t cullingMask) {
  return o.ActiveInHierarchy() && (cullingMask & (1u << o.layer)) != 0;
}

// Texels as bytes under texture coordinates (nearest, wrapped or clamped as the texture says),
// times a colour; with a white colour the texel's bytes are what the GPU writes.
class Sampler {
 public:
  Sampler(const Texture* tex, Rgba color) : tex_(tex), color_(color) {
    white_ = color.r == 1 && color.g == 1 && color.b == 1 && color.a == 1;
    if (!tex_ || tex_->Width() <= 0 || tex_->Height() <= 0 ||
        tex_->Pixels().size() != static_cast<size_t>(tex_->Width()) * static_cast<size_t>(tex_->Height()) * 4)
      tex_ = nullptr;
    for (int k = 0; k < 4; ++k) flat_[k] = ToByte((&color.r)[k]);
    // A small texture of one colour (the brush's) is that colour everywhere.
    if (tex_ && white_ && tex_->Width() * tex_->Height() <= 64 * 64) {
      const auto& px = tex_->Pixels();
      bool same = true;
      for (size_t i = 4; i < px.size() && same; i += 4) same = std::equal(&px[i], &px[i] + 4, px.data());
      if (same) {
        std::copy(px.data(), px.data() + 4, flat_);
        uniform_ = true;
      }
    }
  }

  void At(Vec2 uv, uint8_t out[4]) const {
    if (!tex_ || uniform_) {
      std::copy(flat_, flat_ + 4, out);
      return;
    }
    Bytes(Texel(uv), out);
  }
  // The texel column under u and the row under v (0 without a texture): At(uv) is
  // AtTexel(Column(uv.x), Row(uv.y)).
  int Column(float u) const { return tex_ ? Wrap(static_cast<int>(std::floor(u * static_cast<float>(tex_->Width()))), tex_->Width()) : 0; }
  int Row(float v) const { return tex_ ? Wrap(static_cast<int>(std::floor(v * static_cast<float>(tex_->Height()))), tex_->Height()) : 0; }
  void AtTexel(int x, int y, uint8_t out[4]) const {
    if (!tex_ || uniform_) {
      std::copy(flat_, flat_ + 4, out);
      return;
    }
    Bytes(&tex_->Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(tex_->Width()) + static_cast<size_t>(x)) * 4], out);
  }
  void Bytes(const uint8_t* p, uint8_t out[4]) const {
    if (white_) {
      std::copy(p, p + 4, out);
      return;
    }
    for (int k = 0; k < 4; ++k) out[k] = ToByte(p[k] / 255.0f * (&color_.r)[k]);
  }
  // The bytes of texel row y when they are copied as they are (a white colour), else null.
  const uint8_t* TexelRow(int y) const {
    if (!tex_ || uniform_ || !white_) return nullptr;
    return &tex_->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(tex_->Width()) * 4];
  }
  // Whether the bytes are the texel's own (then an alpha of 255 is exactly 1).
  bool White() const { return white_ && tex_; }
  // Unrounded, for blending as the GPU blends.
  Rgba Exact(Vec2 uv) const {
    if (!tex_) return color_;
    const uint8_t* p = Texel(uv);
    return {p[0] / 255.0f * color_.r, p[1] / 255.0f * color_.g, p[2] / 255.0f * color_.b, p[3] / 255.0f * color_.a};
  }

 private:
  const uint8_t* Texel(Vec2 uv) const {
    const int x = Column(uv.x), y = Row(uv.y);
    return &tex_->Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(tex_->Width()) + static_cast<size_t>(x)) * 4];
  }
  int Wrap(int i, int n) const {
    if (tex_->wrap == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
    const int m = i % n;
    return m < 0 ? m + n : m;
  }
  const Texture* tex_;
  Rgba color_;
  bool white_ = false;
  bool uniform_ = false;
  uint8_t flat_[4];
};

// A quad of the camera's view: its corner at texture coordinate (0, 0) and the steps to the
// corners at (1, 0) and (0, 1), in target pixels.
struct PixelQuad {
  Vec2 origin, alongU, alongV;
};

// Local corners (-0.5..0.5 of size in x and y) through the node's matrix and the camera's.
PixelQuad Project(const Mat4& toPixels, const Mat4& model, Vec2 lo, Vec2 hi) {
  auto at = [&](float x, float y) {
    const Vec4 clip = toPixels * model * Vec4(x, y, 0, 1);
    return Vec2(clip.x, clip.y) / (clip.w != 0 ? clip.w : 1.0f);
  };
  const Vec2 o = at(lo.x, lo.y);
  return {o, at(hi.x, lo.y) - o, at(lo.x, hi.y) - o};
}

// Covers the pixels whose centre lies in the quad with the sampler's bytes, written as they are
// or blended over the target by their alpha (an opaque texel blends to itself).
void Fill(RenderTarget& target, const PixelQuad& q, bool blend, const Sampler& sampler, Vec2 uvMin, Vec2 uvMax) {
  const float det = q.alongU.x * q.alongV.y - q.alongU.y * q.alongV.x;
  if (std::fabs(det) < 1e-12f) return;
  const Vec2 corners[4] = {q.origin, q.origin + q.alongU, q.origin + q.alongV, q.origin + q.alongU + q.alongV};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const int w = target.Width(), h = target.Height();
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), x1 = std::min(w - 1, static_cast<int>(std::ceil(hi.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y))), y1 = std::min(h - 1, static_cast<int>(std::ceil(hi.y)));
  uint8_t* px = target.Pixels().data();
  uint8_t c[4];
  // An upright quad (the background): t is the row's, the same to the bit as the general form's.
  const bool upright = q.alongU.y == 0 && q.alongV.x == 0;
  if (upright && !blend) {
    // s is the column's too (the terms dropped are zeros): each column's texel is found once,
    // and each covered pixel is a copy. The seeding frames cover the whole target.
    std::vector<int>& columns = g_columns;
    columns.clear();
    for (int x = x0; x <= x1; ++x) {
      const float s = ((static_cast<float>(x) + 0.5f - q.origin.x) * q.alongV.y) / det;
      columns.push_back(s < 0 || s >= 1 ? -1 : sampler.Column(uvMin.x + s * (uvMax.x - uvMin.x)));
    }
    const int* const cols = columns.data();
    const size_t count = columns.size();
    // Runs of consecutive texels, each one copy a row (a garment's texture over a target of its
    // size is one run).
    std::vector<Run>& runs = g_runs;
    runs.clear();
    for (size_t i = 0; i < count;) {
      if (cols[i] < 0) {
        ++i;
        continue;
      }
      size_t n = 1;
      while (i + n < count && cols[i + n] == cols[i] + static_cast<int>(n)) ++n;
      runs.push_back({i * 4, static_cast<size_t>(cols[i]) * 4, n * 4});
      i += n;
    }
    for (int y = y0; y <= y1; ++y) {
      const float t = (q.alongU.x * (static_cast<float>(y) + 0.5f - q.origin.y)) / det;
      if (t < 0 || t >= 1) continue;
      const int row = sampler.Row(uvMin.y + t * (uvMax.y - uvMin.y));
      uint8_t* const line = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4;
      if (const uint8_t* texels = sampler.TexelRow(row)) {
        for (const Run& r : runs) std::memcpy(line + r.to, texels + r.from, r.bytes);
        continue;
      }
      for (size_t i = 0; i < count; ++i) {
        if (cols[i] < 0) continue;
        sampler.AtTexel(cols[i], row, c);
        std::memcpy(line + i * 4, c, 4);
      }
    }
    return;
  }
  for (int y = y0; y <= y1; ++y) {
    const float rowY = static_cast<float>(y) + 0.5f - q.origin.y;
    if (upright) {
      const float t = (q.alongU.x * rowY) / det;
      if (t < 0 || t >= 1) continue;
    }
    for (int x = x0; x <= x1; ++x) {
      const Vec2 d = Vec2(static_cast<float>(x) + 0.5f - q.origin.x, rowY);
      const float s = (d.x * q.alongV.y - d.y * q.alongV.x) / det;
      const float t = (q.alongU.x * d.y - q.alongU.y * d.x) / det;
      if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
      const Vec2 uv = uvMin + Vec2(s, t) * (uvMax - uvMin);
      sampler.At(uv, c);
      uint8_t* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      if (!blend || (c[3] == 255 && sampler.White())) {
        std::copy(c, c + 4, p);
        continue;
      }
      const Rgba e = sampler.Exact(uv);
      const float keep = 1 - e.a;
      p[0] = ToByte(e.r * e.a + p[0] / 255.0f * keep);
      p[1] = ToByte(e.g * e.a + p[1] / 255.0f * keep);
      p[2] = ToByte(e.b * e.a + p[2] / 255.0f * keep);
      p[3] = ToByte(e.a + p[3] / 255.0f * keep);
    }
  }
}

}  // namespace

PaintRaster::PaintRaster(World& world) : world_(world) {}

bool PaintRaster::OnCpu() const {
  const GpuDevice* gpu = EngineOf(world_).gpu;
  return !gpu || gpu->cpuDrawsTargets;
}

void PaintRaster::Watch(IroningController& iron) {
  if (std::find(irons_.begin(), irons_.end(), &iron) == irons_.end()) irons_.push_back(&iron);
  // Room for a column list as wide as the target, before the pressing starts.
  const RenderTarget* target = iron.paintCam ? iron.paintCam->targetTexture : nullptr;
  g_columns.reserve(static_cast<size_t>(std::max(1024, target ? target->Width() : 0)));
  g_runs.reserve(g_columns.capacity());
}

void PaintRaster::RunPhase(FramePhase phase) {
  // After the frame's behaviours and tasks, before the cameras draw: a paint camera with
  // nothing to draw is left out, on the GPU as here (the station is not in use). Drawn here,
  // the GPU leaves it alone too, and the frame's picture shows this frame's strokes.
  if (phase != FramePhase::CameraRig) return;
  const bool here = OnCpu();
  for (const IroningController* iron : irons_) {
    if (iron->Object().IsDestroyed()) continue;
    if (iron->paintCam) iron->paintCam->idle = here || !Draws(*iron);
    if (here) Draw(*iron);
  }
}

namespace {
const SpriteRenderer* BrushSprite(const IroningController& iron) {
  return iron.brush ? iron.brush->Object().GetComponent<SpriteRenderer>() : nullptr;
}
bool BackgroundShows(const MeshRenderer* bg, uint32_t cullingMask) {
  return bg && bg->enabled && bg->mesh && !bg->mesh->positions.empty() && Visible(bg->Object(), cullingMask);
}
bool BrushShows(const SpriteRenderer* sprite, uint32_t cullingMask) {
  return sprite && sprite->enabled && Visible(sprite->Object(), cullingMask);
}
}  // namespace

bool PaintRaster::Draws(const IroningController& iron) {
  const Camera* cam = iron.paintCam;
  if (!cam) return false;
  return cam->clearMode == ClearMode::Color || BackgroundShows(iron.paintBG, cam->cullingMask) ||
         BrushShows(BrushSprite(iron), cam->cullingMask);
}

void PaintRaster::Draw(const IroningController& iron) {
  const Camera* cam = iron.paintCam;
  RenderTarget* target = cam ? cam->targetTexture : nullptr;
  if (!target || !cam->enabled || !cam->Object().ActiveInHierarchy() || target->Width() <= 0 || target->Height() <= 0)
    return;
  if (target->Pixels().size() != static_cast<size_t>(target->Width()) * static_cast<size_t>(target->Height()) * 4) return;
  if (!Draws(iron)) return;
  bool drew = false;
  if (cam->clearMode == ClearMode::Color) {
    drew = true;
    const Rgba b = cam->background;
    const uint8_t clear[4] = {ToByte(b.r), ToByte(b.g), ToByte(b.b), ToByte(b.a)};
    uint8_t* const px = target->Pixels().data();
    const size_t n = target->Pixels().size();
    for (size_t i = 0; i < n; i += 4) std::memcpy(px + i, clear, 4);
  }
  // Clip space to target pixels (y up, as the GPU's rows are kept).
  const float w = static_cast<float>(target->Width()), h = static_cast<float>(target->Height());
  const Mat4 ndcToPixels = glm::scale(glm::translate(Mat4(1), Vec3(w / 2, h / 2, 0)), Vec3(w / 2, h / 2, 1));
  const Mat4 toPixels = ndcToPixels * cam->Projection() * cam->View();

  // Opaque first, as the GPU draws: the background quad over the whole plane.
  const MeshRenderer* bg = iron.paintBG;
  if (BackgroundShows(bg, cam->cullingMask)) {
    Vec3 lo = bg->mesh->positions[0], hi = lo;
    for (const Vec3& p : bg->mesh->positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Material* m = bg->SharedMaterial();
    const Sampler sampler(m ? m->mainTexture : nullptr, m ? m->color : Rgba{});
    Fill(*target, Project(toPixels, bg->Node().LocalToWorld(), Vec2(lo), Vec2(hi)), false, sampler, Vec2(0), Vec2(1));
    drew = true;
  }
  // Then the brush, blended.
  const SceneNode* brush = iron.brush;
  const SpriteRenderer* sprite = BrushSprite(iron);
  if (BrushShows(sprite, cam->cullingMask)) {
    const Mat4 model = glm::scale(brush->LocalToWorld(), Vec3(sprite->size.x, sprite->size.y, 1));
    const Sprite* s = sprite->sprite;
    const Sampler sampler(s ? s->texture : nullptr, sprite->color);
    Fill(*target, Project(toPixels, model, Vec2(-0.5f), Vec2(0.5f)), true, sampler, s ? s->uvMin : Vec2(0),
         s ? s->uvMax : Vec2(1));
    drew = true;
  }
  if (drew) target->Apply();
}
