#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
#include "platform/render/mesh.h"

class Camera;
class GlOverlay;
class Material;
class MeshRenderer;
class OverlayGizmos;
class RenderSystem;
class RenderTarget;
class SpriteRenderer;
class Texture;

// The GL backend behind GpuDevice: scene shading, camera passes, overlays, read-back.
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

  // Draws a mesh with the current camera's matrices and light (overlays call it).
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material);
  // Puts back the state camera passes expect (overlays change blending and depth writes).
  void RestoreSceneState();

 private:
  struct Transparent {
    float depth;
    size_t order;
    const MeshRenderer* mesh;
    const SpriteRenderer* sprite;
  };
  GlRenderer() = default;
  void DrawCamera(RenderSystem& system, const Camera& camera);
  void BindScreen();
  void SetLight(RenderSystem& system);
  void DrawSprite(const SpriteRenderer& sprite);
  void Draw(const Mesh& mesh, const Mat4& model, const Material& material, bool cull);
  void DrawGizmos(RenderSystem& system);
  uint32_t TextureOf(const Texture* t);

  bool gles_ = false;
  GlProgram scene_, overlayProgram_;
  GlResources resources_;
  std::unique_ptr<GlOverlay> overlay_;
  std::unique_ptr<OverlayGizmos> gizmos_;
  Mesh spriteQuad_;
  struct {
    int model, viewProj, normalMatrix, uvTransform, mainTex, secondaryTex, transTex, color, lit, hasTrans,
        lightDir, lightColor, ambient, flash, emission;
  } loc_{};
  Mat4 view_{1}, projection_{1}, viewProj_{1};
  Vec3 lightDir_{0, 1, 0}, lightColor_{0, 0, 0}, ambient_{1, 1, 1};
  int screenWidth_ = 0, screenHeight_ = 0;
  bool offscreen_ = false;
  uint32_t screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  std::vector<Transparent> transparent_;  // scratch, reused every camera
};
