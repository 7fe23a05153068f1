/*
 * Turns rectangles, text, billboards, triangles and lines into vertices of one shared array and
 * sends them to GL in as few draws as the order allows. A pass runs from BeginScreen or BeginWorld
 * to End; outside it the draw calls do nothing. Each shape maps its points, calls Prepare to
 * settle its texture slot, then pushes its vertices; Flush draws what has gathered and empties the
 * batch. Clip, blend and depth test take effect only at the draw, so their setters flush before
 * changing them. The plane is applied as points are mapped and needs no flush.
 */
#include "platform/render/gl_overlay.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/font.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_resources.h"
#include "platform/render/texture.h"

namespace {
constexpr size_t kInitialVertices = 16384;
// Extra lookups a batch of several textures may cost (its pixels times its textures past the
// first), against one more draw: a few closet labels, not a panel across the screen.
constexpr float kExtraLookups = 16384;
}

// Needs a current GL context and programs that are already built, since uniforms are looked up
// here. The renderer, resources and programs are kept by reference and must outlive the overlay.
GlOverlay::GlOverlay(GlRenderer& renderer, GlResources& resources, const GlProgram (&programs)[4])
    : renderer_(renderer), resources_(resources), programs_(programs) {
  static_assert(kTextureSlots == 4, "one program for each count of textures");
  // The samplers never change units: set once.
  const char* const samplers[kTextureSlots] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
  // Program p samples p + 1 textures, so only samplers 0 to p are set: program 2 gets uTexture0 to
  // uTexture2 on units 4 to 6.
  for (int p = 0; p < kTextureSlots; ++p) {
    matrixLoc_[p] = programs_[p].Uniform("uMatrix");
    glUseProgram(programs_[p].Id());
    for (int i = 0; i <= p; ++i) glUniform1i(programs_[p].Uniform(samplers[i]), kFirstUnit + i);
  }
  glUseProgram(0);
  vertices_.reserve(kInitialVertices);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array records the buffer bound at each pointer call. Flush later replaces the store
  // under the same buffer name, so these pointers hold for good.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  bufferCapacity_ = kInitialVertices;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  // Offsets follow the order of Vertex: position at float 0, uv at 3, colour at 5, slot at 9, with
  // a stride of 10 floats or 40 bytes. A change to the struct must be repeated here.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  glBindVertexArray(0);
}

GlOverlay::~GlOverlay() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void GlOverlay::BeginScreen(int width, int height) {
  active_ = true;
  world_ = false;
  size_ = {static_cast<float>(width), static_cast<float>(height)};
  matrix_ = glm::ortho(0.0f, size_.x, 0.0f, size_.y, -1.0f, 1.0f);
  plane_ = false;
  clip_ = false;
  blend_ = BlendMode::Alpha;
  slotCount_ = 0;
  primitive_ = Primitive::Triangles;
  // With the depth test off GL writes no depth either, so the depth mask can stay as it is.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlOverlay::BeginWorld(const Mat4& view, const Mat4& projection, int width, int height) {
  active_ = true;
  world_ = true;
  size_ = {static_cast<float>(width), static_cast<float>(height)};
  matrix_ = projection * view;
  const Mat4 camToWorld = glm::inverse(view);
  // The first two columns of the camera's world matrix are its right and up axes; normalising
  // drops any scale, so billboards keep the size they ask for.
  right_ = glm::normalize(Vec3(camToWorld[0]));
  up_ = glm::normalize(Vec3(camToWorld[1]));
  plane_ = false;
  clip_ = false;
  blend_ = BlendMode::Alpha;
  slotCount_ = 0;
  primitive_ = Primitive::Triangles;
  // Tested against the scene, written never: particles do not hide each other.
  depthTest_ = true;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlOverlay::End() {
  Flush();
  // Nothing stays bound past the pass: a target sampled here may be drawn into next, and the
  // driver would have to keep the two in step.
  for (int i = 0; i < kTextureSlots; ++i) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(kFirstUnit + i));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  active_ = false;
  plane_ = false;
  renderer_.RestoreSceneState();
}

void GlOverlay::SetClip(const ScreenRect& rect) {
  // What is batched was drawn under the old clip and must go out with it. Setting an equal
  // rectangle still ends the batch.
  Flush();
  clip_ = true;
  clipRect_ = rect;
}

void GlOverlay::ClearClip() {
  Flush();
  clip_ = false;
}

void GlOverlay::SetBlend(BlendMode mode) {
  if (mode == blend_) return;
  Flush();
  blend_ = mode;
}

// Call before pushing a shape: it may flush, and it sets the slot Push writes. With 3000 pixels
// batched in one texture, a 6000-pixel shape in a second gives 9000 * 1 and joins; a third texture
// with 1000 more gives 10000 * 2, over 16384, so the batch is drawn first.
void GlOverlay::Prepare(const Texture* texture, Primitive primitive, float area) {
  if (primitive != primitive_) Flush();
  primitive_ = primitive;
  bool held = false;
  for (int i = 0; i < slotCount_ && !held; ++i) held = slots_[i] == texture;
  const int textures = slotCount_ + (held ? 0 : 1);
  if (textures > 1 && (area_ + area) * static_cast<float>(textures - 1) > kExtraLookups) Flush();
  // The area is added after this call, as SlotOf may flush and reset it to zero.
  slot_ = SlotOf(texture);
  area_ += area;
}

// The w of the result is dropped without a divide, so the plane's matrix has to be affine.
Vec3 GlOverlay::Map(Vec2 p) const { return plane_ ? Vec3(planeToWorld_ * Vec4(p, 0, 1)) : Vec3(p, 0); }

// Projects up to four corners and takes the shoelace area, whichever way they wind. Parts off the
// target count too. A quad over the whole target spans 2 by 2, so twice is 8 and the result is 8 *
// 0.5 * 0.25 = 1 times width times height.
float GlOverlay::PixelArea(const Vec3* p, int n) const {
  Vec2 s[4];
  for (int i = 0; i < n; ++i) {
    const Vec4 c = matrix_ * Vec4(p[i], 1);
    if (c.w <= 1e-6f) return 1e30f;  // reaches behind the eye: take it as covering everything
    s[i] = Vec2(c.x, c.y) / c.w;
  }
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = s[i], b = s[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  // From the -1..1 square to pixels.
  return std::fabs(twice) * 0.5f * size_.x * size_.y * 0.25f;
}

float GlOverlay::SlotOf(const Texture* texture) {
  for (int i = 0; i < slotCount_; ++i)
    if (slots_[i] == texture) return static_cast<float>(i);
  // Flush sets slotCount_ to zero, so the new texture then lands in slot 0.
  if (slotCount_ == kTextureSlots) Flush();
  slots_[slotCount_] = texture;
  return static_cast<float>(slotCount_++);
}

void GlOverlay::Push(Vec3 p, Vec2 uv, Rgba c) {
  vertices_.push_back({p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, slot_});
}

void GlOverlay::PushFlat(Vec2 p, Vec2 uv, Rgba c) {
  // Mapped here rather than by the batch's matrix, so that labels on many planes share a batch.
  Push(Map(p), uv, c);
}

void GlOverlay::SetPlane(const Mat4& planeToWorld) {
  if (!world_) return;  // on the screen a plane means nothing
  plane_ = true;
  planeToWorld_ = planeToWorld;
}

void GlOverlay::ClearPlane() { plane_ = false; }

void GlOverlay::SetDepthTest(bool on) {
  // depthTest_ mirrors the GL state within a world pass, which lets an unchanged value return
  // without ending the batch.
  if (!world_ || on == depthTest_) return;
  Flush();
  depthTest_ = on;
  if (on) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
}

void GlOverlay::ApplyClip() {
  // The clip is in target pixels and applies to screen passes only.
  if (!clip_ || world_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outward so that partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21, a width of
  // 11. An inverted rectangle gets size zero and hides everything, where a negative size would be
  // a GL error.
  const int x0 = static_cast<int>(std::floor(clipRect_.min.x)), y0 = static_cast<int>(std::floor(clipRect_.min.y));
  const int x1 = static_cast<int>(std::ceil(clipRect_.max.x)), y1 = static_cast<int>(std::ceil(clipRect_.max.y));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void GlOverlay::Flush() {
  // A slot can be taken with no vertices pushed, as when DrawTriangles gets fewer than three, so
  // the slots and area are reset here too.
  if (vertices_.empty()) {
    slotCount_ = 0;
    area_ = 0;
    return;
  }
  // The program that looks up as many textures as the batch holds, and no more.
  const int program = slotCount_ > 0 ? slotCount_ - 1 : 0;
  glUseProgram(programs_[program].Id());
  glUniformMatrix4fv(matrixLoc_[program], 1, GL_FALSE, glm::value_ptr(matrix_));
  // Free slots hold white rather than an earlier batch's texture, which may be the target drawn
  // into now (WebGL refuses a draw whose samplers could read its own target).
  for (int i = 0; i < kTextureSlots; ++i) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(kFirstUnit + i));
    // Use may upload and bind on the active unit; it runs before this bind, so the intended
    // texture is the one left there.
    glBindTexture(GL_TEXTURE_2D, i < slotCount_ && slots_[i] ? resources_.Use(*slots_[i]).texture : resources_.White());
  }
  glActiveTexture(GL_TEXTURE0);
  switch (blend_) {
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.5
      // + 0.5 * 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds light to the colour and leaves the target's alpha unchanged.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
  }
  ApplyClip();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Doubles until the batch fits and never shrinks: 40000 vertices take 16384 to 65536. The
  // doubling relies on the capacity starting above zero.
  if (vertices_.size() > bufferCapacity_) {
    while (bufferCapacity_ < vertices_.size()) bufferCapacity_ *= 2;
  }
  // Orphaning the buffer lets the driver hand out fresh memory instead of waiting for the
  // previous batch's draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  glDrawArrays(primitive_ == Primitive::Lines ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  renderer_.CountDraw(primitive_ == Primitive::Lines ? 0 : static_cast<int>(vertices_.size() / 3));
  glBindVertexArray(0);
  vertices_.clear();
  slotCount_ = 0;
  area_ = 0;
}

void GlOverlay::DrawRect(const ScreenRect& r, Rgba color, const Texture* texture, Vec2 uvMin, Vec2 uvMax) {
  const Vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
  DrawQuad(corners, uvs, color, texture);
}

void GlOverlay::DrawQuad(const Vec2 (&c)[4], const Vec2 (&uv)[4], Rgba color, const Texture* texture) {
  if (!active_) return;
  const Vec3 p[4] = {Map(c[0]), Map(c[1]), Map(c[2]), Map(c[3])};
  Prepare(texture, Primitive::Triangles, PixelArea(p, 4));
  // Two triangles sharing the diagonal from corner 0 to corner 2, so corners must be given in
  // order around the quad.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) Push(p[i], uv[i], color);
}

void GlOverlay::DrawTriangles(std::span<const OverlayVertex> vertices, const Texture* texture) {
  if (!active_) return;
  // Leftover vertices are dropped, 8 becoming 6; a stray one would shift every later triangle in
  // the batch.
  const size_t n = vertices.size() / 3 * 3;
  float area = 0;
  for (size_t i = 0; i < n; i += 3) {
    const Vec3 p[3] = {Map(vertices[i].position), Map(vertices[i + 1].position), Map(vertices[i + 2].position)};
    area += PixelArea(p, 3);
  }
  Prepare(texture, Primitive::Triangles, area);
  for (size_t i = 0; i < n; ++i) PushFlat(vertices[i].position, vertices[i].uv, vertices[i].color);
}

// Null only when the default font is missing as well. Atlases are held by pointer, so one already
// returned stays valid when fonts_ grows.
const FontAtlas* GlOverlay::AtlasOf(const Font* font) {
  if (!font || font->file.empty()) return FontAtlas::Default();
  for (auto& [file, atlas] : fonts_)
    if (file == font->file) return atlas ? atlas.get() : FontAtlas::Default();
  std::string error;
  // A font that does not load falls back to the default once, not on every frame.
  fonts_.emplace_back(font->file, FontAtlas::Load(font->file, error));
  return fonts_.back().second ? fonts_.back().second.get() : FontAtlas::Default();
}

float GlOverlay::DrawText(const Font* font, std::string_view text, Vec2 pen, float pixelSize, Rgba color) {
  const FontAtlas* atlas = AtlasOf(font);
  if (!atlas || !active_) return 0;
  // Glyph boxes and advances are at the baked size: 32 pixels from a bake of 64 scales them by
  // 0.5.
  const float k = pixelSize / atlas->BakedSize();
  const float startX = pen.x;
  for (size_t i = 0; i < text.size();) {
    const FontAtlas::Glyph& g = atlas->Get(FontAtlas::NextCodePoint(text, i));
    // A glyph without width, such as a space, only moves the pen.
    if (g.max.x > g.min.x) {
      const Vec2 lo = pen + g.min * k, hi = pen + g.max * k;
      DrawRect({lo, hi}, color, &atlas->Atlas(), g.uvMin, g.uvMax);
    }
    pen.x += g.advance * k;
  }
  return pen.x - startX;
}

float GlOverlay::MeasureText(const Font* font, std::string_view text, float pixelSize) {
  const FontAtlas* atlas = AtlasOf(font);
  return atlas ? atlas->Measure(text, pixelSize) : 0;
}

TextMetrics GlOverlay::Metrics(const Font* font, float pixelSize) {
  const FontAtlas* atlas = AtlasOf(font);
  return atlas ? atlas->Metrics(pixelSize) : TextMetrics{};
}

void GlOverlay::DrawBillboard(Vec3 center, Vec2 size, float rotationDegrees, Rgba color, const Texture* texture,
                              Vec2 uvMin, Vec2 uvMax) {
  if (!active_) return;
  const float a = rotationDegrees * math::kDegToRad, cs = std::cos(a), sn = std::sin(a);
  // Positive angles turn right toward up: at 90 degrees the quad's right is the camera's up. The
  // current plane is not applied.
  const Vec3 r = (right_ * cs + up_ * sn) * (size.x * 0.5f);
  const Vec3 u = (up_ * cs - right_ * sn) * (size.y * 0.5f);
  const Vec3 p[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
  const Vec2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
  Prepare(texture, Primitive::Triangles, PixelArea(p, 4));
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) Push(p[i], uv[i], color);
}

void GlOverlay::DrawMesh(const Mesh& mesh, const Mat4& localToWorld, const Material& material) {
  if (!active_ || !world_) return;
  // Earlier shapes must reach the target before the mesh. The renderer draws with its own
  // view-projection, not matrix_, so the two must describe the same camera.
  Flush();
  renderer_.DrawMesh(mesh, localToWorld, material);
  // Back to the overlay's own state.
  glDisable(GL_CULL_FACE);
  if (depthTest_) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

void GlOverlay::DrawLine(Vec3 from, Vec3 to, Rgba color) {
  if (!active_) return;
  // Lines take the white texel's slot and count as no area. Their ends are used as given, without
  // the plane.
  Prepare(nullptr, Primitive::Lines, 0);
  Push(from, {0, 0}, color);
  Push(to, {0, 0}, color);
}
