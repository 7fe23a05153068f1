#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_batcher.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
#include "platform/render/mesh_merger.h"
#include "platform/render/mesh.h"
#include "platform/render/render_stats.h"

class Camera;
class GlOverlay;
class Material;
class MeshRenderer;
class OverlayGizmos;
class RenderSystem;
class RenderTarget;
class SpriteRenderer;
class Texture;

// The GL backend behind GpuDevice: the shadow map, scene shading in instanced batches, the
// sky, camera passes, overlays, read-back.
class GlRenderer {
 public:
  static std::unique_ptr<GlRenderer> Create(bool gles, std::string& error);
  ~GlRenderer();

  bool IsGles() const { return gles_; }
  void SetScreen(int width, int height, bool offscreen);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  void Render(RenderSystem& system, std::span<Camera* const> order, bool gizmos, bool targets, bool screen);
  bool ReadBack(RenderTarget& target);
  bool ReadScreen(Texture& out);
  bool Blit(const Texture& source, RenderTarget& target);
  void ReleaseResources() { resources_.ReleaseAll(); }
  const RenderStats& Stats() const { return stats_; }
  // Builds the scene shader's variants not yet built; false with the first one's error.
  bool BuildEveryVariant(std::string& error);
  // Overlays count their own draws here.
  void CountDraw(int triangles) {
    ++stats_.drawCalls;
    ++stats_.overlayDraws;
    stats_.triangles += triangles;
  }

  // Draws a mesh with the current camera's matrices and light (overlays call it).
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material);
  // Puts back the state camera passes expect (overlays change blending and depth writes).
  void RestoreSceneState();

 private:
  GlRenderer() = default;
  void DrawCamera(RenderSystem& system, const Camera& camera);
  void DrawShadowMap(RenderSystem& system);
  void BindScreen();
  void SetLight(RenderSystem& system);
  void SetCameraUniforms(const Camera& camera, bool screen, RenderSystem& system);
  void DrawSky();
  // The key and instance of a mesh with a material; false when there is nothing to draw.
  bool Describe(const Mesh& mesh, const Mat4& model, const Material& material, DrawBatcher::Key& key,
                DrawInstance& instance);
  // Uploads a pass's instances (and merged small meshes, when merge) and draws its batches;
  // shadow: into the shadow map, depth only.
  void Submit(const DrawBatcher& batcher, bool merge, bool shadow);
  void DrawMerged(size_t vertexOffset, size_t indexOffset, bool shadow);
  bool ApplyState(const DrawBatcher::Key& k);  // false: its shader does not build
  void SetCull(bool cull);
  void PointInstances(size_t offset);
  void BindTexture(int unit, uint32_t texture);
  void DrawGizmos(RenderSystem& system);
  uint32_t TextureOf(const Texture* t);

  bool gles_ = false;
  // The scene shader compiled per feature set (kLitBit, kTransBit, kShadowBit, kFogBit, and the
  // textures a material has: kMainTexBit, kPatternBit), each
  // when first drawn with; the camera's uniforms go to a variant when it is first bound in a
  // camera pass.
  struct SceneVariant {
    std::unique_ptr<GlProgram> program;
    struct {
      int viewProj, shadowMatrix, mainTex, secondaryTex, transTex, shadowMap, lightDir, lightColor, skyAmbient,
          groundAmbient, shadowStrength, cameraPos, cameraForward, fogRange, horizon, zenith;
    } loc{};
    uint64_t cameraSerial = 0;
    bool failed = false;
  };
  static constexpr int kVariants = 64;
  SceneVariant* UseVariant(uint32_t bits);
  bool BuildVariant(uint32_t bits, std::string& error);
  SceneVariant variants_[kVariants];
  std::string header_;
  uint64_t cameraSerial_ = 1;
  uint32_t cameraBits_ = 0;   // shadow and fog bits of the current camera
  int boundVariant_ = -1;
  float shadowStrength_ = 0;
  Vec3 cameraPos_{0, 0, 0}, cameraForward_{0, 0, 1};
  Vec2 fogRange_{0, 1};
  GlProgram shadowProgram_, skyProgram_;
  // The overlay's, by how many textures its batch holds (1 to GlOverlay::kTextureSlots).
  GlProgram overlayPrograms_[4];
  GlResources resources_;
  std::unique_ptr<GlOverlay> overlay_;
  std::unique_ptr<OverlayGizmos> gizmos_;
  Mesh spriteQuad_;
  struct {
    int viewProj;
  } shadowLoc_{};
  struct {
    int invViewProj, horizon, zenith;
  } skyLoc_{};
  Mat4 view_{1}, projection_{1}, viewProj_{1};
  Vec3 lightDir_{0, 1, 0}, lightColor_{0, 0, 0}, skyAmbient_{1, 1, 1}, groundAmbient_{1, 1, 1};
  Vec3 horizon_{1, 1, 1}, zenith_{1, 1, 1};  // the fog's sky, this camera
  int screenWidth_ = 0, screenHeight_ = 0;
  bool offscreen_ = false;
  uint32_t screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  // The shadow map: a depth texture compared on sampling, and its framebuffer.
  uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
  Mat4 shadowMatrix_{1};
  bool shadowsDrawn_ = false;  // this frame has a shadow map
  uint32_t emptyVao_ = 0;      // the sky's triangle needs no vertex data
  // Data written every frame: each pass's part after the last, the store renewed at the
  // start of a frame, so no draw waits for a buffer a queued draw still reads.
  struct StreamBuffer {
    uint32_t id = 0;
    uint32_t target = 0;  // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (its vertex array bound)
    size_t capacity = 0, cursor = 0;
    bool renewed = true;  // orphaned since the frame began (or never written)
    void Renew();
    size_t Write(const void* data, size_t bytes);  // byte offset of the data
  };
  StreamBuffer instances_, mergedVertices_, mergedIndices_;
  uint32_t mergedVao_ = 0;  // merged meshes: world-space vertices, look per vertex
  uint32_t identityInstance_ = 0;
  uint32_t boundTextures_[3] = {0, 0, 0};  // units 0..2 as last bound by a batch
  bool boundCull_ = true;
  DrawBatcher opaque_, transparent_, shadowCasters_, single_;
  MeshMerger merger_;
  RenderStats stats_;
};
