#pragma once
#include <span>
#include <string_view>

#include "platform/core/math.h"

class Font;
class Material;
class Mesh;
class Texture;

// How an overlay's colour meets what is already drawn (Opaque replaces it, alpha and all).
enum class BlendMode { Alpha, Additive, Opaque };

// A rectangle in pixels, origin bottom left, min inclusive and max exclusive.
struct ScreenRect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
};

// One corner of a screen-space triangle.
struct OverlayVertex {
  Vec2 position;  // pixels, origin bottom left
  Vec2 uv;        // texture coordinates (v = 0 at the bottom row)
  Rgba color;     // multiplies the texture
};

// Line metrics of a font at a pixel size, for laying out a label.
struct TextMetrics {
  float ascent = 0;   // above the baseline, positive
  float descent = 0;  // below the baseline, positive
  float lineGap = 0;
  float LineHeight() const { return ascent + descent + lineGap; }
};

// What overlays draw through (UI, particles, debug shapes). Calls are batched: they may be
// made freely in a hook, in back-to-front order, and cost no allocation in steady play.
//
// Two coordinate spaces, chosen by the hook being called:
// - RenderHook::AfterCameras: screen space in pixels, origin bottom left (UI). The clip rect
//   applies to the screen-space calls only.
// - RenderHook::AfterCamera: the camera's world, its view and projection, its target bound,
//   depth tested against the scene but not written (particles, billboards). Between SetPlane
//   and ClearPlane the screen-space calls draw there too, on a flat plane in the world (UI
//   placed in the scene: labels on objects).
// A null texture draws plain colour; a null font is the default font (DejaVu Sans).
class RenderContext {
 public:
  virtual ~RenderContext() = default;

  // The size in pixels of what is drawn into (screen or render target).
  virtual Vec2 TargetSize() const = 0;

  // --- Screen space ---------------------------------------------------------------------
  // Everything after this call is cut to rect (until the next SetClip or ClearClip).
  virtual void SetClip(const ScreenRect& rect) = 0;
  virtual void ClearClip() = 0;
  virtual void SetBlend(BlendMode mode) = 0;
  // An axis-aligned rectangle showing [uvMin, uvMax] of the texture.
  virtual void DrawRect(const ScreenRect& rect, Rgba color, const Texture* texture = nullptr,
                        Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) = 0;
  // Any quad: corners in order bottom-left, top-left, top-right, bottom-right (rotated or
  // scaled UI), with their texture coordinates in the same order.
  virtual void DrawQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Rgba color,
                        const Texture* texture = nullptr) = 0;
  // Triangles, three vertices each (a radial fill, a fan).
  virtual void DrawTriangles(std::span<const OverlayVertex> vertices, const Texture* texture = nullptr) = 0;
  // UTF-8 text from the left end of its baseline; pixelSize is the height from descent to
  // ascent. Returns the advance width in pixels.
  virtual float DrawText(const Font* font, std::string_view text, Vec2 baselineLeft, float pixelSize,
                         Rgba color) = 0;
  // The advance width of the text and the line metrics, without drawing.
  virtual float MeasureText(const Font* font, std::string_view text, float pixelSize) = 0;
  virtual TextMetrics Metrics(const Font* font, float pixelSize) = 0;

  // --- World space (the current camera) -----------------------------------------------------
  // In AfterCamera: the screen-space calls (rects, quads, triangles, text) draw on a plane of
  // the world, their x, y mapped through planeToWorld with z = 0, depth tested, both sides
  // seen (from behind mirrored). The clip rect does not apply there. ClearPlane (or the end of
  // the hook) ends it. Contexts that cannot draw in the world ignore both.
  virtual void SetPlane(const Mat4& /*planeToWorld*/) {}
  virtual void ClearPlane() {}
  // Off: what follows draws over the scene wherever it lies (a label that must not be hidden
  // inside a model). Each AfterCamera starts with it on.
  virtual void SetDepthTest(bool /*on*/) {}
  // A quad facing the camera, size in world units, rotated in the view plane by degrees.
  virtual void DrawBillboard(Vec3 center, Vec2 size, float rotationDegrees, Rgba color,
                             const Texture* texture = nullptr, Vec2 uvMin = {0, 0},
                             Vec2 uvMax = {1, 1}) = 0;
  // A mesh with a material, as a scene renderer would draw it (depth written).
  virtual void DrawMesh(const Mesh& mesh, const Mat4& localToWorld, const Material& material) = 0;
  // A line in world space, one pixel wide.
  virtual void DrawLine(Vec3 from, Vec3 to, Rgba color) = 0;
};
