#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/gl_overlay.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay_gizmos.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

const std::string kFlash = "_Flash";
const std::string kEmission = "_Emission";
const std::string kSecondaryTex = "_SecondaryTex";
const std::string kTransTex = "_TransTex";

bool InMask(const SceneObject& o, uint32_t mask) {
  return o.layer >= 0 && o.layer < 32 && ((mask >> o.layer) & 1u) != 0;
}

// Sprite, particle and UI materials carry alpha by nature; others blend when see-through.
bool IsBlended(const Material& m) {
  return m.color.a < 0.999f || m.shader == "sprite" || m.shader == "particle" || m.shader == "ui";
}

bool IsLit(const Material& m) { return m.shader.empty() || m.shader == "lit"; }

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->gles_ = gles;
  const std::string header = gl_shaders::Header(gles);
  if (!r->scene_.Build(header, gl_shaders::kSceneVertex, gl_shaders::kSceneFragment,
                       {{0, "aPosition"}, {1, "aNormal"}, {2, "aUv"}}, error))
    return nullptr;
  if (!r->overlayProgram_.Build(header, gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment,
                                {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}}, error))
    return nullptr;
  const GlProgram& p = r->scene_;
  r->loc_ = {p.Uniform("uModel"),    p.Uniform("uViewProj"),     p.Uniform("uNormalMatrix"),
             p.Uniform("uUvTransform"), p.Uniform("uMainTex"),   p.Uniform("uSecondaryTex"),
             p.Uniform("uTransTex"), p.Uniform("uColor"),        p.Uniform("uLit"),
             p.Uniform("uHasTrans"), p.Uniform("uLightDir"),     p.Uniform("uLightColor"),
             p.Uniform("uAmbient"),  p.Uniform("uFlash"),        p.Uniform("uEmission")};
  glUseProgram(p.Id());
  glUniform1i(r->loc_.mainTex, 0);
  glUniform1i(r->loc_.secondaryTex, 1);
  glUniform1i(r->loc_.transTex, 2);
  r->overlay_ = std::make_unique<GlOverlay>(*r, r->resources_, r->overlayProgram_);
  r->gizmos_ = std::make_unique<OverlayGizmos>();
  mesh_builder::Quad(r->spriteQuad_, {1, 1});
  r->RestoreSceneState();
  return r;
}

GlRenderer::~GlRenderer() {
  overlay_.reset();
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
}

void GlRenderer::SetScreen(int width, int height, bool offscreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == screenWidth_ && height == screenHeight_ && offscreen == offscreen_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  offscreen_ = offscreen;
  if (!offscreen) return;
  if (!screenFbo_) {
    glGenFramebuffers(1, &screenFbo_);
    glGenRenderbuffers(1, &screenColor_);
    glGenRenderbuffers(1, &screenDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::BindScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? screenFbo_ : 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
  targetWidth_ = screenWidth_;
  targetHeight_ = screenHeight_;
}

void GlRenderer::RestoreSceneState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // The mesh builders wind front faces clockwise as seen from outside, and the projection
  // keeps the left-handed world unmirrored, so front faces stay clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(scene_.Id());
}

void GlRenderer::Render(RenderSystem& system, std::span<Camera* const> order, bool gizmos, bool targets,
                        bool screen) {
  RestoreSceneState();
  if (screen) {
    // Nothing of the last frame shows where no screen camera draws.
    BindScreen();
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  SetLight(system);
  for (Camera* camera : order) {
    if (!(camera->targetTexture ? targets : screen)) continue;
    DrawCamera(system, *camera);
    overlay_->BeginWorld(view_, projection_, targetWidth_, targetHeight_);
    for (RenderHook* hook : system.Overlays()) hook->AfterCamera(*overlay_, *camera);
    overlay_->End();
  }
  if (!screen) return;
  BindScreen();
  if (gizmos) DrawGizmos(system);
  overlay_->BeginScreen(screenWidth_, screenHeight_);
  for (RenderHook* hook : system.Overlays()) hook->AfterCameras(*overlay_);
  overlay_->End();
}

void GlRenderer::SetLight(RenderSystem& system) {
  if (const DirectionalLight* light = system.Light()) {
    // The light shines along its node's forward; the shader wants the way back to it.
    lightDir_ = -glm::normalize(light->Node().Forward());
    lightColor_ = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    ambient_ = Vec3(light->ambient.r, light->ambient.g, light->ambient.b);
  } else {
    // No light: colours show as they are.
    lightDir_ = {0, 1, 0};
    lightColor_ = {0, 0, 0};
    ambient_ = {1, 1, 1};
  }
}

void GlRenderer::DrawCamera(RenderSystem& system, const Camera& camera) {
  if (camera.targetTexture) {
    GlResources::TextureEntry& e = resources_.UseTarget(*camera.targetTexture);
    e.drawn = true;
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glViewport(0, 0, e.width, e.height);
    targetWidth_ = e.width;
    targetHeight_ = e.height;
  } else {
    BindScreen();
  }
  RestoreSceneState();
  if (camera.clearMode == ClearMode::Color) {
    const Rgba b = camera.background;
    glClearColor(b.r, b.g, b.b, b.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearMode == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  view_ = camera.View();
  projection_ = camera.Projection();
  viewProj_ = projection_ * view_;
  glUniformMatrix4fv(loc_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(loc_.lightDir, 1, glm::value_ptr(lightDir_));
  glUniform3fv(loc_.lightColor, 1, glm::value_ptr(lightColor_));
  glUniform3fv(loc_.ambient, 1, glm::value_ptr(ambient_));

  transparent_.clear();
  const uint32_t mask = camera.cullingMask;
  for (const MeshRenderer* r : system.MeshRenderers()) {
    if (!r->enabled || !r->mesh || !InMask(r->Object(), mask)) continue;
    const Material* m = r->SharedMaterial();
    static const Material kDefault;
    if (!m) m = &kDefault;
    if (IsBlended(*m)) {
      const Vec3 c = Vec3(view_ * Vec4(r->Node().Position(), 1));
      transparent_.push_back({c.z, transparent_.size(), r, nullptr});
      continue;
    }
    Draw(*r->mesh, r->Node().LocalToWorld(), *m, true);
  }
  for (const SpriteRenderer* s : system.SpriteRenderers()) {
    if (!s->enabled || !InMask(s->Object(), mask)) continue;
    const Vec3 c = Vec3(view_ * Vec4(s->Node().Position(), 1));
    transparent_.push_back({c.z, transparent_.size(), nullptr, s});
  }
  if (transparent_.empty()) return;
  // Far to near; equal depths keep their list order (std::stable_sort would allocate).
  std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Transparent& t : transparent_) {
    if (t.sprite) {
      DrawSprite(*t.sprite);
    } else {
      static const Material kDefault;
      const Material* m = t.mesh->SharedMaterial();
      Draw(*t.mesh->mesh, t.mesh->Node().LocalToWorld(), m ? *m : kDefault, true);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawSprite(const SpriteRenderer& s) {
  const Mat4 model = glm::scale(s.Node().LocalToWorld(), Vec3(s.size.x, s.size.y, 1));
  Vec4 uv{1, 1, 0, 0};
  const Texture* texture = nullptr;
  if (s.sprite) {
    texture = s.sprite->texture;
    uv = {s.sprite->uvMax.x - s.sprite->uvMin.x, s.sprite->uvMax.y - s.sprite->uvMin.y, s.sprite->uvMin.x,
          s.sprite->uvMin.y};
  }
  glUseProgram(scene_.Id());
  const GlResources::MeshEntry& e = resources_.Use(spriteQuad_);
  glUniformMatrix4fv(loc_.model, 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(loc_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(loc_.uvTransform, uv.x, uv.y, uv.z, uv.w);
  glUniform4f(loc_.color, s.color.r, s.color.g, s.color.b, s.color.a);
  glUniform1i(loc_.lit, 0);
  glUniform1i(loc_.hasTrans, 0);
  glUniform1f(loc_.flash, 0);
  glUniform1f(loc_.emission, 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, resources_.White());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, resources_.White());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
  // Seen from either side.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(e.vao);
  glDrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

uint32_t GlRenderer::TextureOf(const Texture* t) {
  if (!t) return resources_.White();
  return resources_.Use(*t).texture;
}

void GlRenderer::Draw(const Mesh& mesh, const Mat4& model, const Material& m, bool cull) {
  const GlResources::MeshEntry& e = resources_.Use(mesh);
  if (e.indexCount == 0) return;
  glUseProgram(scene_.Id());
  glUniformMatrix4fv(loc_.model, 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(loc_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(loc_.uvTransform, 1, 1, 0, 0);
  glUniform4f(loc_.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1i(loc_.lit, IsLit(m) ? 1 : 0);
  glUniform1f(loc_.flash, m.GetFloat(kFlash, 0));
  glUniform1f(loc_.emission, m.GetFloat(kEmission, 0));
  const Texture* trans = m.GetTexture(kTransTex);
  glUniform1i(loc_.hasTrans, trans ? 1 : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, TextureOf(trans));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, TextureOf(m.GetTexture(kSecondaryTex)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureOf(m.mainTexture));
  if (!cull) glDisable(GL_CULL_FACE);
  glBindVertexArray(e.vao);
  glDrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  if (!cull) glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
  glUseProgram(scene_.Id());
  glUniformMatrix4fv(loc_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(loc_.lightDir, 1, glm::value_ptr(lightDir_));
  glUniform3fv(loc_.lightColor, 1, glm::value_ptr(lightColor_));
  glUniform3fv(loc_.ambient, 1, glm::value_ptr(ambient_));
  const bool blended = IsBlended(material);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  Draw(mesh, model, material, true);
}

void GlRenderer::DrawGizmos(RenderSystem& system) {
  const Camera* main = system.MainCamera();
  if (!main) return;
  view_ = main->View();
  projection_ = main->Projection();
  viewProj_ = projection_ * view_;
  overlay_->BeginWorld(view_, projection_, screenWidth_, screenHeight_);
  gizmos_->Begin(*overlay_);
  // Debug only: walks the scene, which a normal frame never does.
  for (const auto& object : system.GetWorld().Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    for (const auto& c : object->Components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->OnDrawGizmos(*gizmos_);
  }
  gizmos_->End();
  overlay_->End();
}

bool GlRenderer::ReadBack(RenderTarget& target) {
  if (!resources_.Find(target)) return false;  // never drawn: nothing on the GPU
  // CPU pixels applied since are uploaded first, so the read gives what a draw would show.
  GlResources::TextureEntry* e = &resources_.UseTarget(target);
  if (!e->framebuffer) return false;
  if (target.Width() != e->width || target.Height() != e->height) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, e->framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, e->width, e->height, GL_RGBA, GL_UNSIGNED_BYTE, target.Pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The CPU copy now equals the GPU one: the version stays, so nothing is uploaded back.
  return true;
}

bool GlRenderer::ReadScreen(Texture& out) {
  if (screenWidth_ <= 0 || screenHeight_ <= 0) return false;
  if (out.Width() != screenWidth_ || out.Height() != screenHeight_) out.Resize(screenWidth_, screenHeight_);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? screenFbo_ : 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screenWidth_, screenHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  out.Apply();
  return true;
}

bool GlRenderer::Blit(const Texture& source, RenderTarget& target) {
  if (&source == &target) return false;
  // The source first: a new entry may move the table, and e must stay valid.
  resources_.Use(source);
  GlResources::TextureEntry& e = resources_.UseTarget(target);
  e.drawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
  glViewport(0, 0, e.width, e.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  overlay_->BeginScreen(e.width, e.height);
  overlay_->SetBlend(BlendMode::Opaque);
  overlay_->DrawRect({{0, 0}, {static_cast<float>(e.width), static_cast<float>(e.height)}}, Rgba{1, 1, 1, 1}, &source,
                     {0, 0}, {1, 1});
  overlay_->End();
  RestoreSceneState();
  return true;
}
