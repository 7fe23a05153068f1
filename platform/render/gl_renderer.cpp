#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/fog.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_overlay.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay_gizmos.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
#include "platform/render/shadow_view.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

// Vertex slots: the mesh's, then the instance's.
constexpr GLuint kModelSlot = 3, kNormalMatrixSlot = 7, kColorSlot = 10, kUvTransformSlot = 11, kParamsSlot = 12;
constexpr GLsizei kInstanceStride = sizeof(DrawInstance);
static_assert(sizeof(DrawInstance) == 40 * sizeof(float), "instances are read as packed floats");
constexpr GLsizei kMergedStride = sizeof(MergedVertex);
static_assert(sizeof(MergedVertex) == 14 * sizeof(float), "merged vertices are read as packed floats");
// With one filtered comparison a texel's edge would show as a step; at this size the blend
// spreads it over a few pixels near the runner, a soft edge, and the pass is cheaper on a
// software rasteriser than a 384-texel map's.
constexpr int kShadowResolution = 256;
// Texture units: main, secondary, trans, shadow map.
constexpr int kShadowUnit = 3;
// Scene shader features: a batch key's program holds the material's, the camera adds its own.
constexpr uint32_t kLitBit = 1, kTransBit = 2, kShadowBit = 4, kFogBit = 8, kMainTexBit = 16, kPatternBit = 32;

bool InMask(const SceneObject& o, uint32_t mask) {
  return o.layer >= 0 && o.layer < 32 && ((mask >> o.layer) & 1u) != 0;
}

// Sprite, particle and UI materials carry alpha by nature; others blend when see-through.
bool IsBlended(const Material& m) {
  return m.color.a < 0.999f || m.shader == "sprite" || m.shader == "particle" || m.shader == "ui";
}

bool IsLit(const Material& m) { return m.shader.empty() || m.shader == "lit"; }

const Material& OrDefault(const Material* m) {
  static const Material kDefault;
  return m ? *m : kDefault;
}

Vec3 Rgb(Rgba c) { return {c.r, c.g, c.b}; }

void SetNormalMatrix(DrawInstance& d, const Mat4& model) {
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  for (int i = 0; i < 3; ++i) d.normal[i] = Vec4(n[i], 0);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->gles_ = gles;
  const std::string header = gl_shaders::Header(gles);
  const std::string skyFragment = std::string(gl_shaders::kBackdrop) + gl_shaders::kSkyFragment;
  r->header_ = header;
  // The scene shader's variants are built when first drawn: a headless run that draws no
  // picture compiles none (a test builds them all).
  if (!r->shadowProgram_.Build(header, gl_shaders::kShadowVertex, gl_shaders::kShadowFragment,
                               {{0, "aPosition"}, {kModelSlot, "iModel0"}, {kModelSlot + 1, "iModel1"},
                                {kModelSlot + 2, "iModel2"}, {kModelSlot + 3, "iModel3"}},
                               error))
    return nullptr;
  if (!r->skyProgram_.Build(header, gl_shaders::kSkyVertex, skyFragment.c_str(), {}, error)) return nullptr;
  for (int i = 0; i < 4; ++i)
    if (!r->overlayPrograms_[i].Build(header + "#define SLOTS " + std::to_string(i + 1) + "\n",
                                      gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment,
                                      {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}, {3, "aSlot"}}, error))
      return nullptr;
  r->shadowLoc_ = {r->shadowProgram_.Uniform("uViewProj")};
  r->skyLoc_ = {r->skyProgram_.Uniform("uInvViewProj"), r->skyProgram_.Uniform("uHorizon"),
                r->skyProgram_.Uniform("uZenith")};

  // DEPTH_COMPONENT24 with comparison: a shadow sampler's format in GLES 3.0 and WebGL2 alike.
  glGenTextures(1, &r->shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, r->shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowResolution, kShadowResolution, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &r->shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, r->shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r->shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's framebuffer is incomplete";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The shadow sampler always has its depth texture, drawn or not: WebGL refuses a draw whose
  // shadow sampler sees a texture without comparison.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, r->shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  glGenVertexArrays(1, &r->emptyVao_);
  glGenBuffers(1, &r->instances_.id);
  r->instances_.target = GL_ARRAY_BUFFER;
  glGenBuffers(1, &r->mergedVertices_.id);
  r->mergedVertices_.target = GL_ARRAY_BUFFER;
  glGenBuffers(1, &r->mergedIndices_.id);
  r->mergedIndices_.target = GL_ELEMENT_ARRAY_BUFFER;
  // Merged geometry reads position, normal, uv, colour and flash / emission per vertex; the
  // other instance slots keep constant values (identity matrices) while it draws.
  glGenVertexArrays(1, &r->mergedVao_);
  glBindVertexArray(r->mergedVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->mergedIndices_.id);
  for (GLuint slot : {0u, 1u, 2u, kColorSlot, kParamsSlot}) glEnableVertexAttribArray(slot);
  // Its matrices come from one identity instance, as an instanced draw of one.
  const DrawInstance identity;
  glGenBuffers(1, &r->identityInstance_);
  glBindBuffer(GL_ARRAY_BUFFER, r->identityInstance_);
  glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
  auto at = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModelSlot + i);
    glVertexAttribDivisor(kModelSlot + i, 1);
    glVertexAttribPointer(kModelSlot + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(4 * i));
  }
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(kNormalMatrixSlot + i);
    glVertexAttribDivisor(kNormalMatrixSlot + i, 1);
    glVertexAttribPointer(kNormalMatrixSlot + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + 4 * i));
  }
  glEnableVertexAttribArray(kUvTransformSlot);
  glVertexAttribDivisor(kUvTransformSlot, 1);
  glVertexAttribPointer(kUvTransformSlot, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(32));
  glBindVertexArray(0);

  r->overlay_ = std::make_unique<GlOverlay>(*r, r->resources_, r->overlayPrograms_);
  r->gizmos_ = std::make_unique<OverlayGizmos>();
  mesh_builder::Quad(r->spriteQuad_, {1, 1});
  r->RestoreSceneState();
  return r;
}

bool GlRenderer::BuildVariant(uint32_t bits, std::string& error) {
  SceneVariant& v = variants_[bits];
  std::string defines;
  for (const auto& [bit, name] : {std::pair{kLitBit, "LIT"}, {kTransBit, "TRANS"}, {kShadowBit, "SHADOWS"},
                                  {kFogBit, "FOG"}, {kMainTexBit, "MAIN_TEX"}, {kPatternBit, "PATTERN"}})
    defines += std::string("#define ") + name + (bits & bit ? " 1\n" : " 0\n");
  const std::string fragment = std::string(gl_shaders::kBackdrop) + gl_shaders::kSceneFragment;
  v.program = std::make_unique<GlProgram>();
  if (!v.program->Build(header_ + defines, gl_shaders::kSceneVertex, fragment.c_str(),
                        {{0, "aPosition"}, {1, "aNormal"}, {2, "aUv"}, {kModelSlot, "iModel0"},
                         {kModelSlot + 1, "iModel1"}, {kModelSlot + 2, "iModel2"}, {kModelSlot + 3, "iModel3"},
                         {kNormalMatrixSlot, "iNormal0"}, {kNormalMatrixSlot + 1, "iNormal1"},
                         {kNormalMatrixSlot + 2, "iNormal2"}, {kColorSlot, "iColor"},
                         {kUvTransformSlot, "iUvTransform"}, {kParamsSlot, "iParams"}},
                        error)) {
    v.program.reset();
    v.failed = true;
    return false;
  }
  const GlProgram& p = *v.program;
  v.loc = {p.Uniform("uViewProj"),     p.Uniform("uShadowMatrix"),  p.Uniform("uMainTex"),
           p.Uniform("uSecondaryTex"), p.Uniform("uTransTex"),      p.Uniform("uShadowMap"),
           p.Uniform("uLightDir"),     p.Uniform("uLightColor"),    p.Uniform("uSkyAmbient"),
           p.Uniform("uGroundAmbient"), p.Uniform("uShadowStrength"), p.Uniform("uCameraPos"),
           p.Uniform("uCameraForward"), p.Uniform("uFogRange"),     p.Uniform("uHorizon"),
           p.Uniform("uZenith")};
  glUseProgram(p.Id());
  glUniform1i(v.loc.mainTex, 0);
  glUniform1i(v.loc.secondaryTex, 1);
  glUniform1i(v.loc.transTex, 2);
  glUniform1i(v.loc.shadowMap, kShadowUnit);
  v.cameraSerial = 0;
  return true;
}

bool GlRenderer::BuildEveryVariant(std::string& error) {
  for (uint32_t bits = 0; bits < kVariants; ++bits)
    if (!variants_[bits].program && !BuildVariant(bits, error)) return false;
  return true;
}

GlRenderer::SceneVariant* GlRenderer::UseVariant(uint32_t bits) {
  SceneVariant& v = variants_[bits & (kVariants - 1)];
  if (!v.program && !v.failed) {
    std::string error;
    if (!BuildVariant(bits, error)) std::fprintf(stderr, "scene shader %u: %s\n", bits, error.c_str());
  }
  if (!v.program) return nullptr;
  glUseProgram(v.program->Id());
  if (v.cameraSerial == cameraSerial_) return &v;
  v.cameraSerial = cameraSerial_;
  glUniformMatrix4fv(v.loc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(v.loc.lightDir, 1, glm::value_ptr(lightDir_));
  glUniform3fv(v.loc.lightColor, 1, glm::value_ptr(lightColor_));
  glUniform3fv(v.loc.skyAmbient, 1, glm::value_ptr(skyAmbient_));
  glUniform3fv(v.loc.groundAmbient, 1, glm::value_ptr(groundAmbient_));
  glUniformMatrix4fv(v.loc.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
  glUniform1f(v.loc.shadowStrength, shadowStrength_);
  glUniform3fv(v.loc.cameraPos, 1, glm::value_ptr(cameraPos_));
  glUniform3fv(v.loc.cameraForward, 1, glm::value_ptr(cameraForward_));
  glUniform2fv(v.loc.fogRange, 1, glm::value_ptr(fogRange_));
  glUniform3fv(v.loc.horizon, 1, glm::value_ptr(horizon_));
  glUniform3fv(v.loc.zenith, 1, glm::value_ptr(zenith_));
  return &v;
}

GlRenderer::~GlRenderer() {
  overlay_.reset();
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (mergedVao_) glDeleteVertexArrays(1, &mergedVao_);
  for (uint32_t b : {instances_.id, mergedVertices_.id, mergedIndices_.id, identityInstance_})
    if (b) glDeleteBuffers(1, &b);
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
  boundVariant_ = -1;
  // Uploads bind textures of their own on whichever unit is active.
  for (uint32_t& t : boundTextures_) t = 0;
}

void GlRenderer::Render(RenderSystem& system, std::span<Camera* const> order, bool gizmos, bool targets,
                        bool screen) {
  stats_ = {};
  instances_.Renew();
  mergedVertices_.Renew();
  mergedIndices_.Renew();
  RestoreSceneState();
  SetLight(system);
  shadowsDrawn_ = false;
  if (screen) {
    DrawShadowMap(system);
    // Nothing of the last frame shows where no screen camera draws. The first camera on the
    // screen clears all of it when it clears to its colour, and a second clear of the whole
    // screen is work for nothing on a software rasteriser.
    const auto first = std::find_if(order.begin(), order.end(), [](const Camera* c) { return !c->targetTexture; });
    if (first == order.end() || (*first)->clearMode != ClearMode::Color) {
      BindScreen();
      glClearColor(0, 0, 0, 1);
      glClearDepthf(1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  for (Camera* camera : order) {
    if (!(camera->targetTexture ? targets && !camera->idle : screen)) continue;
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
    lightColor_ = Rgb(light->color) * light->intensity;
    skyAmbient_ = Rgb(light->ambient);
    groundAmbient_ = Rgb(light->groundAmbient);
  } else {
    // No light: colours show as they are.
    lightDir_ = {0, 1, 0};
    lightColor_ = {0, 0, 0};
    skyAmbient_ = groundAmbient_ = {1, 1, 1};
  }
}

void GlRenderer::DrawShadowMap(RenderSystem& system) {
  const DirectionalLight* light = system.Light();
  const Camera* main = system.MainCamera();
  if (!light || !light->shadows || !main || main->targetTexture) return;
  // Around the ground the main camera looks at, a little ahead of it.
  const SceneNode& eye = main->Node();
  const Vec3 focus = eye.Position() + eye.Forward() * (light->shadowDistance * 0.75f);
  const Mat4 viewProj = shadow_view::Fit(lightDir_, focus, light->shadowDistance, kShadowResolution);
  const Frustum frustum(viewProj);
  // A shadow runs from its caster along the light down to the lowest lit surface the main
  // camera sees (what the map is fitted to), so a caster whose box, swept that far, misses the
  // view darkens nothing there: the troop's closets behind the camera, for one. A light near
  // the horizon sweeps too far to tell.
  const Vec3 along = -lightDir_;
  const bool sweep = along.y < -0.05f;
  const Frustum view(main->Projection() * main->View());
  float lowest = std::numeric_limits<float>::max();
  if (sweep)
    for (const MeshRenderer* r : system.MeshRenderers()) {
      if (!r->enabled || !r->mesh || !InMask(r->Object(), main->cullingMask)) continue;
      if (!IsLit(OrDefault(r->SharedMaterial()))) continue;
      const Bounds box = r->LocalBounds().Transformed(r->Node().LocalToWorld());
      if (view.Intersects(box)) lowest = std::min(lowest, box.Min().y);
    }
  shadowCasters_.Clear();
  for (const MeshRenderer* r : system.MeshRenderers()) {
    if (!r->enabled || !r->castShadows || !r->mesh) continue;
    const Material& m = OrDefault(r->SharedMaterial());
    if (IsBlended(m) || !IsLit(m)) continue;
    const Mat4 model = r->Node().LocalToWorld();
    const Bounds box = r->LocalBounds().Transformed(model);
    if (!frustum.Intersects(box)) continue;
    if (sweep) {
      const Vec3 reach = along * std::max(0.0f, (box.Max().y - lowest) / -along.y);
      const Vec3 lo = glm::min(box.Min(), box.Min() + reach), hi = glm::max(box.Max(), box.Max() + reach);
      if (!view.Intersects({(lo + hi) * 0.5f, (hi - lo) * 0.5f})) continue;
    }
    const GlResources::MeshEntry& e = resources_.Use(*r->mesh);
    if (e.indexCount == 0) continue;
    DrawBatcher::Key key;
    key.mesh = e.vao;
    key.indexCount = e.indexCount;
    key.source = r->mesh;
    key.sourceCenter = e.center;
    key.sourceScale = e.scale;
    key.cull = false;  // a flat caster shades from both sides
    shadowCasters_.Add(key, 0).model = model * e.FromBuffer();
  }
  shadowCasters_.Build(false);
  // Clip space to texture coordinates and depth, so the shader samples what it interpolates.
  const Mat4 bias = glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f));
  shadowMatrix_ = bias * viewProj;
  shadowsDrawn_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowResolution, kShadowResolution);
  glDepthMask(GL_TRUE);
  glClearDepthf(1);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (shadowCasters_.Empty()) return;
  glUseProgram(shadowProgram_.Id());
  glUniformMatrix4fv(shadowLoc_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glDisable(GL_CULL_FACE);
  // Pushed back by a slope-scaled bias, so lit surfaces do not shadow themselves in stripes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  // The outermost texels stay at the cleared depth: clamped to the edge, a point off the map
  // then reads them and is lit, which the shader would otherwise have to test for.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowResolution - 2, kShadowResolution - 2);
  Submit(shadowCasters_, true, true);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  RestoreSceneState();
}

void GlRenderer::SetCameraUniforms(const Camera& camera, bool screen, RenderSystem& system) {
  ++cameraSerial_;
  boundVariant_ = -1;
  // Shadow and fog belong to the picture on the screen; targets are read as data.
  const bool shadows = screen && shadowsDrawn_;
  shadowStrength_ = shadows ? math::Clamp(system.Light()->shadowStrength, 0.0f, 1.0f) : 0.0f;
  const Fog* fog = screen ? system.ActiveFog() : nullptr;
  cameraBits_ = (shadows ? kShadowBit : 0) | (fog ? kFogBit : 0);
  cameraPos_ = camera.Node().Position();
  cameraForward_ = glm::normalize(camera.Node().Forward());
  if (fog) {
    fogRange_ = {fog->start, std::max(fog->end, fog->start + 0.001f)};
    horizon_ = Rgb(fog->horizon);
    zenith_ = Rgb(fog->zenith);
  }
}

bool GlRenderer::Describe(const Mesh& mesh, const Mat4& model, const Material& m, DrawBatcher::Key& key,
                          DrawInstance& d) {
  const GlResources::MeshEntry& e = resources_.Use(mesh);
  if (e.indexCount == 0) return false;
  const Texture* trans = m.GetTexture(material_property::kTransTex);
  const Texture* pattern = m.GetTexture(material_property::kSecondaryTex);
  key.program = (IsLit(m) ? kLitBit : 0) | (trans ? kTransBit : 0) | (m.mainTexture ? kMainTexBit : 0) |
                (pattern ? kPatternBit : 0);
  key.mainTexture = TextureOf(m.mainTexture);
  key.secondaryTexture = TextureOf(pattern);
  key.transTexture = trans ? TextureOf(trans) : 0;
  key.mesh = e.vao;
  key.indexCount = e.indexCount;
  // Meshes of one shape share buffers: their draws batch together, source left unset.
  key.source = nullptr;
  key.cull = true;
  d.model = model * e.FromBuffer();
  SetNormalMatrix(d, model);
  d.color = {m.color.r, m.color.g, m.color.b, m.color.a};
  d.uvTransform = {1, 1, 0, 0};
  d.params = {m.GetFloat(material_property::kFlash, 0), m.GetFloat(material_property::kEmission, 0), 0, 0};
  return true;
}

void GlRenderer::DrawCamera(RenderSystem& system, const Camera& camera) {
  const bool screen = camera.targetTexture == nullptr;
  if (!screen) {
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
  // The sky fills every pixel the opaque pass leaves, so under it only depth is cleared.
  const bool sky = screen && camera.clearMode == ClearMode::Color && system.ActiveFog();
  if (camera.clearMode == ClearMode::Color && !sky) {
    const Rgba b = camera.background;
    glClearColor(b.r, b.g, b.b, b.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (sky) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearMode == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  view_ = camera.View();
  projection_ = camera.Projection();
  viewProj_ = projection_ * view_;
  SetCameraUniforms(camera, screen, system);

  opaque_.Clear();
  transparent_.Clear();
  const Frustum frustum(viewProj_);
  const uint32_t mask = camera.cullingMask;
  DrawBatcher::Key key;
  DrawInstance instance;
  for (const MeshRenderer* r : system.MeshRenderers()) {
    if (!r->enabled || !r->mesh || !InMask(r->Object(), mask)) continue;
    const Mat4 model = r->Node().LocalToWorld();
    const Bounds box = r->LocalBounds().Transformed(model);
    if (!frustum.Intersects(box)) {
      ++stats_.culled;
      continue;
    }
    const Material& m = OrDefault(r->SharedMaterial());
    if (!Describe(*r->mesh, model, m, key, instance)) continue;
    const float depth = (view_ * Vec4(box.center, 1)).z;
    (IsBlended(m) ? transparent_ : opaque_).Add(key, depth) = instance;
  }
  const GlResources::MeshEntry& quad = resources_.Use(spriteQuad_);
  for (const SpriteRenderer* s : system.SpriteRenderers()) {
    if (!s->enabled || !InMask(s->Object(), mask)) continue;
    key = {};
    const Texture* texture = s->sprite ? s->sprite->texture : nullptr;
    key.program = texture ? kMainTexBit : 0;  // unlit
    key.mainTexture = TextureOf(texture);
    key.secondaryTexture = resources_.White();
    key.mesh = quad.vao;
    key.indexCount = quad.indexCount;
    key.cull = false;  // seen from either side
    DrawInstance& d = transparent_.Add(key, (view_ * Vec4(s->Node().Position(), 1)).z);
    d.model = glm::scale(s->Node().LocalToWorld(), Vec3(s->size.x, s->size.y, 1)) * quad.FromBuffer();
    SetNormalMatrix(d, d.model);
    d.color = {s->color.r, s->color.g, s->color.b, s->color.a};
    if (s->sprite)
      d.uvTransform = {s->sprite->uvMax.x - s->sprite->uvMin.x, s->sprite->uvMax.y - s->sprite->uvMin.y,
                       s->sprite->uvMin.x, s->sprite->uvMin.y};
  }
  opaque_.Build(false);
  opaque_.OrderBatchesNearestFirst();
  // Merging is for the shadow pass: on the screen the instanced batches of shared shapes
  // draw as few calls, and merged geometry was slower to rasterise on llvmpipe.
  Submit(opaque_, false, false);
  // The sky fills what the opaque pass left, behind the see-through draws.
  if (sky) DrawSky();
  if (transparent_.Empty()) return;
  transparent_.Build(true);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  Submit(transparent_, false, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawSky() {
  glUseProgram(skyProgram_.Id());
  const Mat4 inv = glm::inverse(viewProj_);
  glUniformMatrix4fv(skyLoc_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyLoc_.horizon, 1, glm::value_ptr(horizon_));
  glUniform3fv(skyLoc_.zenith, 1, glm::value_ptr(zenith_));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  ++stats_.triangles;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  boundVariant_ = -1;
}

// The store is orphaned on the frame's first write, not when the frame begins: a new store
// is cleared by the driver, and a frame that draws nothing (a headless frame nobody reads)
// should cost nothing.
void GlRenderer::StreamBuffer::Renew() {
  cursor = 0;
  renewed = false;
}

size_t GlRenderer::StreamBuffer::Write(const void* data, size_t bytes) {
  glBindBuffer(target, id);
  if (!renewed) {
    renewed = true;
    if (capacity > 0) glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (cursor + bytes > capacity) {
    // A larger store; draws already queued keep reading the old one.
    capacity = std::max({capacity * 2, bytes, static_cast<size_t>(64 * 1024)});
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    cursor = 0;
  }
  const size_t offset = cursor;
  glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  // Each part starts aligned for any attribute.
  cursor += (bytes + 15) / 16 * 16;
  return offset;
}

// The instance slots of the bound vertex array read the instance stream from offset on.
// GLES 3.0 has no base instance, so each batch points them at its first instance (all of
// them, also for the shadow program: WebGL checks every enabled slot against the buffer).
void GlRenderer::PointInstances(size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id);
  auto at = [&](size_t floats) { return reinterpret_cast<const void*>(offset + floats * sizeof(float)); };
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kModelSlot + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(4 * i));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(kNormalMatrixSlot + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + 4 * i));
  glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(28));
  glVertexAttribPointer(kUvTransformSlot, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(32));
  glVertexAttribPointer(kParamsSlot, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(36));
}

void GlRenderer::BindTexture(int unit, uint32_t texture) {
  if (boundTextures_[unit] == texture) return;
  boundTextures_[unit] = texture;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

bool GlRenderer::ApplyState(const DrawBatcher::Key& k) {
  const int bits = static_cast<int>(k.program | cameraBits_);
  if (bits != boundVariant_) {
    if (!UseVariant(static_cast<uint32_t>(bits))) return false;
    boundVariant_ = bits;
  }
  BindTexture(2, k.transTexture ? k.transTexture : resources_.White());
  BindTexture(1, k.secondaryTexture);
  BindTexture(0, k.mainTexture);
  return true;
}

void GlRenderer::Submit(const DrawBatcher& batcher, bool merge, bool shadow) {
  if (batcher.Empty()) return;
  const size_t base = instances_.Write(batcher.Instances().data(), batcher.Instances().size_bytes());
  size_t vertexOffset = 0, indexOffset = 0;
  // Depth only: every small caster goes into one draw, however often its mesh repeats.
  const bool merged = merge && (merger_.Build(batcher, SIZE_MAX), !merger_.Groups().empty());
  if (merged) {
    vertexOffset = mergedVertices_.Write(merger_.Vertices().data(), merger_.Vertices().size_bytes());
    glBindVertexArray(mergedVao_);
    indexOffset = mergedIndices_.Write(merger_.Indices().data(), merger_.Indices().size_bytes());
  }
  if (shadow) glUseProgram(shadowProgram_.Id());
  // Uploads while the batches were gathered bound textures of their own.
  for (uint32_t& t : boundTextures_) t = 0;
  boundVariant_ = -1;
  boundCull_ = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  const auto batches = batcher.Batches();
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatcher::Batch& b = batches[i];
    if (merged && merger_.Merged(i)) {
      if (!shadow) stats_.objects += static_cast<int>(b.count);
      continue;
    }
    const DrawBatcher::Key& k = b.key;
    if (!shadow && !ApplyState(k)) continue;
    SetCull(k.cull);
    glBindVertexArray(k.mesh);
    PointInstances(base + b.first * sizeof(DrawInstance));
    glDrawElementsInstanced(GL_TRIANGLES, k.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.triangles += k.indexCount / 3 * static_cast<int>(b.count);
    if (shadow) ++stats_.shadowDraws;
    else stats_.objects += static_cast<int>(b.count);
  }
  if (merged) DrawMerged(vertexOffset, indexOffset, shadow);
  glBindVertexArray(0);
  SetCull(true);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawMerged(size_t vertexOffset, size_t indexOffset, bool shadow) {
  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVertices_.id);
  auto at = [&](size_t floats) { return reinterpret_cast<const void*>(vertexOffset + floats * sizeof(float)); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMergedStride, at(0));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMergedStride, at(3));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kMergedStride, at(6));
  glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, kMergedStride, at(8));
  glVertexAttribPointer(kParamsSlot, 2, GL_FLOAT, GL_FALSE, kMergedStride, at(12));
  for (const MeshMerger::Group& g : merger_.Groups()) {
    if (!shadow && !ApplyState(g.key)) continue;
    SetCull(g.key.cull);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(indexOffset + g.firstIndex * sizeof(uint32_t)), 1);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(g.indexCount / 3);
    if (shadow) ++stats_.shadowDraws;
  }
}

void GlRenderer::SetCull(bool cull) {
  if (cull == boundCull_) return;
  boundCull_ = cull;
  if (cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
}

uint32_t GlRenderer::TextureOf(const Texture* t) {
  if (!t) return resources_.White();
  return resources_.Use(*t).texture;
}

void GlRenderer::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
  ++cameraSerial_;  // the gizmos may have changed the matrices since the camera pass
  DrawBatcher::Key key;
  DrawInstance instance;
  if (!Describe(mesh, model, material, key, instance)) return;
  single_.Clear();
  single_.Add(key, 0) = instance;
  single_.Build(false);
  const bool blended = IsBlended(material);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  Submit(single_, false, false);
}

void GlRenderer::DrawGizmos(RenderSystem& system) {
  const Camera* main = system.MainCamera();
  if (!main) return;
  view_ = main->View();
  projection_ = main->Projection();
  viewProj_ = projection_ * view_;
  overlay_->BeginWorld(view_, projection_, screenWidth_, screenHeight_);
  gizmos_->Begin(*overlay_, main->Node().Position(), main->Node().Rotation());
  // Debug only: walks the scene, which a normal frame never does.
  for (const auto& object : system.GetWorld().Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    for (const auto& c : object->Components()) c->OnDrawGizmos(*gizmos_);
  }
  for (const auto& service : system.GetWorld().Systems()) service->DrawGizmos(*gizmos_);
  gizmos_->End();
  overlay_->End();
}

bool GlRenderer::ReadBack(RenderTarget& target) {
  // Never drawn here (the CPU draws it, or nothing has yet): the CPU pixels are the latest.
  const GlResources::TextureEntry* found = resources_.Find(target);
  if (!found || !found->drawn) return false;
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
