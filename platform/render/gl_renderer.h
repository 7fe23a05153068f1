#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_batcher.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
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
  // Uploads a pass's instances and draws its batches.
  void Submit(const DrawBatcher& batcher);
  void SubmitShadow(const DrawBatcher& batcher);
  // Byte offset of the instances in the stream buffer (bound as GL_ARRAY_BUFFER after).
  size_t Stream(std::span<const DrawInstance> instances);
  void PointInstances(size_t offset);
  void BindTexture(int unit, uint32_t texture);
  void DrawGizmos(RenderSystem& system);
  uint32_t TextureOf(const Texture* t);

  bool gles_ = false;
  GlProgram scene_, shadowProgram_, skyProgram_, overlayProgram_;
  GlResources resources_;
  std::unique_ptr<GlOverlay> overlay_;
  std::unique_ptr<OverlayGizmos> gizmos_;
  Mesh spriteQuad_;
  struct {
    int viewProj, shadowMatrix, mainTex, secondaryTex, transTex, shadowMap, lit, hasTrans, shadows, fog,
        lightDir, lightColor, skyAmbient, groundAmbient, shadowStrength, shadowTexel, cameraPos, fogRange,
        horizon, zenith;
  } loc_{};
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
  // Instances of every pass of a frame go into one buffer, each pass after the last, so no
  // draw waits for a buffer a queued draw still reads.
  uint32_t streamBuffer_ = 0;
  size_t streamCapacity_ = 0, streamCursor_ = 0;
  uint32_t boundTextures_[3] = {0, 0, 0};  // units 0..2 as last bound by a batch
  DrawBatcher opaque_, transparent_, shadowCasters_, single_;
  RenderStats stats_;
};
