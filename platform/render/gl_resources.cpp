/*
 * Keeps an OpenGL copy of each mesh and texture passed to Use, in two tables indexed through the
 * handle written back into the asset. Use looks the handle up and runs Upload only when the entry
 * is new or its version differs from the asset's. A mesh becomes a vertex array with an
 * interleaved vertex buffer and an index buffer; a render target also gets a depth texture and a
 * framebuffer. The GL context must be current from construction to destruction.
 */
#include "platform/render/gl_resources.h"

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace {
// A program drawing from these vertex arrays has to bind its inputs to the same numbers; instance
// data takes slots 3 to 12.
constexpr GLuint kPositionSlot = 0, kNormalSlot = 1, kUvSlot = 2;
// Model matrix (4), normal matrix (3), colour, texture transform, flash and emission.
constexpr GLuint kFirstInstanceSlot = 3, kInstanceSlots = 10;
}

// An opaque white texel samples as 1 in each channel, so multiplying by it changes nothing. GL's
// default minifying filter expects mipmaps, so without the nearest filter this texture would be
// incomplete.
GlResources::GlResources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  ReleaseAll();
  glDeleteTextures(1, &white_);
}

// Assets keep their old handles after this, but those fail the range or owner test in Use and
// Find, so the next Use makes a new entry. The white texture stays.
void GlResources::ReleaseAll() {
  for (MeshEntry& e : meshes_) Free(e);
  for (TextureEntry& e : textures_) Free(e);
  meshes_.clear();
  textures_.clear();
  freeMeshes_.clear();
  freeTextures_.clear();
}

// Resetting the entry clears its owner, so an old handle no longer matches, and its GL names, so a
// second Free deletes nothing.
void GlResources::Free(MeshEntry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vertexBuffer) glDeleteBuffers(1, &e.vertexBuffer);
  if (e.indexBuffer) glDeleteBuffers(1, &e.indexBuffer);
  e = MeshEntry{};
}

void GlResources::Free(TextureEntry& e) {
  if (e.texture) glDeleteTextures(1, &e.texture);
  if (e.depth) glDeleteTextures(1, &e.depth);
  if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
  e = TextureEntry{};
}

const GlResources::MeshEntry& GlResources::Use(const Mesh& mesh) {
  const uint32_t h = mesh.gpuHandle;
  // The first mesh sits at index 0 and gets handle 1; handle 0 must be ruled out first, as h - 1
  // would wrap.
  if (h > 0 && h <= meshes_.size() && meshes_[h - 1].owner == &mesh) {
    MeshEntry& e = meshes_[h - 1];
    if (e.version != mesh.Version()) Upload(mesh, e);
    return e;
  }
  uint32_t index;
  if (!freeMeshes_.empty()) {
    index = freeMeshes_.back();
    freeMeshes_.pop_back();
  } else {
    index = static_cast<uint32_t>(meshes_.size());
    meshes_.emplace_back();
  }
  MeshEntry& e = meshes_[index];
  e.owner = &mesh;
  mesh.gpuHandle = index + 1;
  Upload(mesh, e);
  return e;
}

void GlResources::Upload(const Mesh& mesh, MeshEntry& e) {
  // Buffers and attribute layout are set up once per entry; a changed mesh only refills the
  // buffers. A vertex is 8 floats: position at 0, normal at 3, uv at 6.
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertexBuffer);
    glGenBuffers(1, &e.indexBuffer);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kPositionSlot);
    glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormalSlot);
    glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUvSlot);
    glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The slots after the mesh's are per instance; the renderer points them at each batch.
    for (GLuint slot = kFirstInstanceSlot; slot < kFirstInstanceSlot + kInstanceSlots; ++slot) {
      glEnableVertexAttribArray(slot);
      glVertexAttribDivisor(slot, 1);
    }
  } else {
    // Binding the vertex array brings back its index buffer, but GL_ARRAY_BUFFER is not part of
    // that state; without the next line glBufferData would fill whichever buffer was bound last.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
  }
  // Missing normals or uvs read as zero rather than past the end of a shorter array.
  const size_t n = mesh.positions.size();
  scratch_.resize(n * 8);
  for (size_t i = 0; i < n; ++i) {
    float* v = &scratch_[i * 8];
    const Vec3 p = mesh.positions[i];
    const Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 0, 0);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
    v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z, v[6] = uv.x, v[7] = uv.y;
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STATIC_DRAW);
  // Indices past the vertex array would read outside the buffer: such a triangle is dropped.
  std::vector<uint32_t> valid;
  // Points at the mesh's own list, and at a filtered copy only once a bad index turns up. With 4
  // vertices and indices 0 1 2 2 3 7, the 7 triggers the copy, which keeps 0 1 2.
  const std::vector<uint32_t>* indices = &mesh.indices;
  for (uint32_t idx : mesh.indices)
    if (idx >= n) {
      valid.reserve(mesh.indices.size());
      for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
          valid.insert(valid.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
      indices = &valid;
      break;
    }
  // Rounds down to whole triangles: 7 indices give 6.
  const size_t count = indices->size() / 3 * 3;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices->data(),
               GL_STATIC_DRAW);
  // Unbound so that a later GL_ELEMENT_ARRAY_BUFFER binding is not recorded in this mesh's vertex
  // array.
  glBindVertexArray(0);
  e.indexCount = static_cast<int>(count);
  e.version = mesh.Version();
  mesh.gpuVersion = e.version;
}

// Matches handle and owner but not version, so the entry may hold older pixels; Use is what
// refreshes it.
GlResources::TextureEntry* GlResources::Find(const Texture& texture) {
  const uint32_t h = texture.gpuHandle;
  if (h > 0 && h <= textures_.size() && textures_[h - 1].owner == &texture) return &textures_[h - 1];
  return nullptr;
}

GlResources::TextureEntry& GlResources::Use(const Texture& texture) {
  if (TextureEntry* e = Find(texture)) {
    if (e->version != texture.Version()) Upload(texture, *e, dynamic_cast<const RenderTarget*>(&texture) != nullptr);
    return *e;
  }
  const bool isTarget = dynamic_cast<const RenderTarget*>(&texture) != nullptr;
  uint32_t index;
  if (!freeTextures_.empty()) {
    index = freeTextures_.back();
    freeTextures_.pop_back();
  } else {
    index = static_cast<uint32_t>(textures_.size());
    textures_.emplace_back();
  }
  TextureEntry& e = textures_[index];
  e.owner = &texture;
  texture.gpuHandle = index + 1;
  Upload(texture, e, isTarget);
  return e;
}

GlResources::TextureEntry& GlResources::UseTarget(const RenderTarget& target) { return Use(target); }

void GlResources::Upload(const Texture& texture, TextureEntry& e, bool isTarget) {
  const int w = texture.Width() > 0 ? texture.Width() : 1;
  const int h = texture.Height() > 0 ? texture.Height() : 1;
  // Pixels are passed on only if they cover the whole image: 64 x 32 needs 8192 bytes. Otherwise
  // data is null, and GL allocates storage with undefined contents or, at an unchanged size, keeps
  // what is there.
  const bool sized = texture.Width() > 0 && texture.Height() > 0 &&
                     texture.Pixels().size() >= static_cast<size_t>(w) * h * 4;
  const uint8_t* data = sized ? texture.Pixels().data() : nullptr;
  if (!e.texture) glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new entry has width 0 and w is at least 1, so a first upload allocates here.
  if (e.width != w || e.height != h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else if (data) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  const GLint filter = texture.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture.wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The depth texture is reallocated together with the colour texture so their sizes match. This
  // compares against the old size, so the entry's width and height may be stored only afterwards.
  if (isTarget && (e.width != w || e.height != h || !e.framebuffer)) {
    if (!e.depth) glGenTextures(1, &e.depth);
    glBindTexture(GL_TEXTURE_2D, e.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!e.framebuffer) glGenFramebuffers(1, &e.framebuffer);
    // The caller may have another framebuffer bound, so its binding is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, e.depth, 0);
    // A fresh depth buffer holds garbage: clear it so a depth-only camera starts sound.
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
  e.width = w;
  e.height = h;
  e.version = texture.Version();
  texture.gpuVersion = e.version;
  // The target receives copies of the GL names; the entry still owns them, and Free deletes them.
  if (isTarget) {
    const auto& rt = static_cast<const RenderTarget&>(texture);
    rt.gpuFramebuffer = e.framebuffer;
    rt.gpuDepth = e.depth;
  }
}
