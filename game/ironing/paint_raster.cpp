#include "game/ironing/paint_raster.h"

#include <algorithm>
#include <cmath>

#include "game/ironing/ironing_controller.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool Visible(const SceneObject& o, uint32_t cullingMask) {
  return o.ActiveInHierarchy() && (cullingMask & (1u << o.layer)) != 0;
}

// The texel under texture coordinate uv (nearest, wrapped or clamped as the texture says).
Rgba Texel(const Texture* tex, Vec2 uv) {
  if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return Rgba{};
  int x = static_cast<int>(std::floor(uv.x * static_cast<float>(tex->Width())));
  int y = static_cast<int>(std::floor(uv.y * static_cast<float>(tex->Height())));
  return tex->GetPixel(x, y);  // clamps or wraps
}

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

// Covers the pixels whose centre lies in the quad with shade(uv), a straight write or an
// alpha blend.
template <class Shade>
void Fill(RenderTarget& target, const PixelQuad& q, bool blend, Shade&& shade) {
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
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 d = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - q.origin;
      const float s = (d.x * q.alongV.y - d.y * q.alongV.x) / det;
      const float t = (q.alongU.x * d.y - q.alongU.y * d.x) / det;
      if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
      const Rgba c = shade(Vec2(s, t));
      uint8_t* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      if (!blend) {
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
        continue;
      }
      const float keep = 1 - c.a;
      p[0] = ToByte(c.r * c.a + p[0] / 255.0f * keep);
      p[1] = ToByte(c.g * c.a + p[1] / 255.0f * keep);
      p[2] = ToByte(c.b * c.a + p[2] / 255.0f * keep);
      p[3] = ToByte(c.a + p[3] / 255.0f * keep);
    }
  }
}

Rgba Times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

PaintRaster::PaintRaster(World& world) : world_(world) {}

void PaintRaster::Watch(IroningController& iron) {
  if (std::find(irons_.begin(), irons_.end(), &iron) == irons_.end()) irons_.push_back(&iron);
}

void PaintRaster::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Render || world_.GetEngine().gpu) return;
  for (const IroningController* iron : irons_)
    if (!iron->Object().IsDestroyed()) Draw(*iron);
}

void PaintRaster::Draw(const IroningController& iron) {
  const Camera* cam = iron.paintCam;
  RenderTarget* target = cam ? cam->targetTexture : nullptr;
  if (!target || !cam->enabled || !cam->Object().ActiveInHierarchy() || target->Width() <= 0 || target->Height() <= 0)
    return;
  if (target->Pixels().size() != static_cast<size_t>(target->Width()) * static_cast<size_t>(target->Height()) * 4) return;
  bool drew = false;
  if (cam->clearMode == ClearMode::Color) {
    drew = true;
    const Rgba b = cam->background;
    const uint8_t clear[4] = {ToByte(b.r), ToByte(b.g), ToByte(b.b), ToByte(b.a)};
    auto& px = target->Pixels();
    for (size_t i = 0; i < px.size(); i += 4) std::copy(clear, clear + 4, px.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Clip space to target pixels (y up, as the GPU's rows are kept).
  const float w = static_cast<float>(target->Width()), h = static_cast<float>(target->Height());
  const Mat4 ndcToPixels = glm::scale(glm::translate(Mat4(1), Vec3(w / 2, h / 2, 0)), Vec3(w / 2, h / 2, 1));
  const Mat4 toPixels = ndcToPixels * cam->Projection() * cam->View();

  // Opaque first, as the GPU draws: the background quad over the whole plane.
  const MeshRenderer* bg = iron.paintBG;
  if (bg && bg->enabled && bg->mesh && !bg->mesh->positions.empty() && Visible(bg->Object(), cam->cullingMask)) {
    Vec3 lo = bg->mesh->positions[0], hi = lo;
    for (const Vec3& p : bg->mesh->positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Material* m = bg->SharedMaterial();
    const Rgba color = m ? m->color : Rgba{};
    const Texture* tex = m ? m->mainTexture : nullptr;
    Fill(*target, Project(toPixels, bg->Node().LocalToWorld(), Vec2(lo), Vec2(hi)), false,
         [&](Vec2 uv) { return tex ? Times(Texel(tex, uv), color) : color; });
    drew = true;
  }
  // Then the brush, blended.
  const SceneNode* brush = iron.brush;
  const SpriteRenderer* sprite = brush ? brush->Object().GetComponent<SpriteRenderer>() : nullptr;
  if (sprite && sprite->enabled && Visible(sprite->Object(), cam->cullingMask)) {
    const Mat4 model = glm::scale(brush->LocalToWorld(), Vec3(sprite->size.x, sprite->size.y, 1));
    const Sprite* s = sprite->sprite;
    Fill(*target, Project(toPixels, model, Vec2(-0.5f), Vec2(0.5f)), true, [&](Vec2 st) {
      if (!s || !s->texture) return sprite->color;
      return Times(Texel(s->texture, s->uvMin + st * (s->uvMax - s->uvMin)), sprite->color);
    });
    drew = true;
  }
  if (drew) target->Apply();
}
