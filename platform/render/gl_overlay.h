#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_context.h"

class FontAtlas;
class GlProgram;
class GlResources;
class GlRenderer;

// The RenderContext of the GL backend: batches overlay triangles and lines into one stream
// buffer. A batch holds up to kTextureSlots textures (each vertex names its own), so labels
// alternating between an image and the font atlas stay one draw; it is drawn when a further
// texture, the blend, the clip or the primitive changes, which keeps the painter's order. Each
// texture a batch holds is one more lookup at every pixel it covers on a software rasteriser,
// so a batch of several textures is also drawn once it covers more than a small area.
class GlOverlay : public RenderContext {
 public:
  // One program for each count of textures a batch holds, 1 to kTextureSlots.
  GlOverlay(GlRenderer& renderer, GlResources& resources, const GlProgram (&programs)[4]);
  ~GlOverlay() override;

  // Screen space over a target of this size (pixels, origin bottom left).
  void BeginScreen(int width, int height);
  // The camera's world.
  void BeginWorld(const Mat4& view, const Mat4& projection, int width, int height);
  // Draws what is batched and restores the scene's GL state.
  void End();

  Vec2 TargetSize() const override { return size_; }
  void SetClip(const ScreenRect& rect) override;
  void ClearClip() override;
  void SetBlend(BlendMode mode) override;
  void DrawRect(const ScreenRect& rect, Rgba color, const Texture* texture, Vec2 uvMin, Vec2 uvMax) override;
  void DrawQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Rgba color, const Texture* texture) override;
  void DrawTriangles(std::span<const OverlayVertex> vertices, const Texture* texture) override;
  float DrawText(const Font* font, std::string_view text, Vec2 baselineLeft, float pixelSize, Rgba color) override;
  float MeasureText(const Font* font, std::string_view text, float pixelSize) override;
  TextMetrics Metrics(const Font* font, float pixelSize) override;
  void DrawBillboard(Vec3 center, Vec2 size, float rotationDegrees, Rgba color, const Texture* texture,
                     Vec2 uvMin, Vec2 uvMax) override;
  void SetPlane(const Mat4& planeToWorld) override;
  void ClearPlane() override;
  void SetDepthTest(bool on) override;
  void DrawMesh(const Mesh& mesh, const Mat4& localToWorld, const Material& material) override;
  void DrawLine(Vec3 from, Vec3 to, Rgba color) override;

 private:
  static constexpr int kTextureSlots = 4;
  // Units past the scene's (its shadow map is on 3), so the overlay disturbs none of them.
  static constexpr int kFirstUnit = 4;
  // slot: which of the batch's textures. Plain colour takes one too, the white texel, as a
  // panel drawn with the font atlas's lookup at every pixel would cost more than its own draw.
  struct Vertex {
    float x, y, z, u, v, r, g, b, a, slot;
  };
  enum class Primitive { Triangles, Lines };
  // area: the pixels the next shape covers on the target.
  void Prepare(const Texture* texture, Primitive primitive, float area);
  Vec3 Map(Vec2 p) const;
  float PixelArea(const Vec3* p, int n) const;
  // The slot of texture in the current batch, the batch drawn first when all are taken.
  float SlotOf(const Texture* texture);
  void Push(Vec3 p, Vec2 uv, Rgba c);
  // A point of the screen-space calls: pixels, or a point of the current plane.
  void PushFlat(Vec2 p, Vec2 uv, Rgba c);
  void Flush();
  const FontAtlas* AtlasOf(const Font* font);
  void ApplyClip();

  GlRenderer& renderer_;
  GlResources& resources_;
  const GlProgram (&programs_)[4];
  int matrixLoc_[4] = {-1, -1, -1, -1};
  uint32_t vao_ = 0, buffer_ = 0;
  size_t bufferCapacity_ = 0;
  std::vector<Vertex> vertices_;
  bool active_ = false;
  bool world_ = false;
  Mat4 matrix_{1};
  Vec3 right_{1, 0, 0}, up_{0, 1, 0};
  bool plane_ = false;
  bool depthTest_ = true;  // in the world
  Mat4 planeToWorld_{1};
  Vec2 size_{0, 0};
  bool clip_ = false;
  ScreenRect clipRect_;
  BlendMode blend_ = BlendMode::Alpha;
  const Texture* slots_[kTextureSlots] = {};  // null: plain colour
  int slotCount_ = 0;
  float slot_ = 0;              // of the quad being pushed
  float area_ = 0;              // pixels the batch covers
  Primitive primitive_ = Primitive::Triangles;
  std::vector<std::pair<std::string, std::unique_ptr<FontAtlas>>> fonts_;
};
