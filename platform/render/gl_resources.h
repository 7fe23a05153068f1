#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

class Mesh;
class Texture;
class RenderTarget;

// The GPU copies of meshes and textures. An asset's gpuHandle is an index into these tables
// plus one; an entry remembers its owner and the version it copied, so a changed asset is
// uploaded again and a handle left by another device or a freed asset is never trusted.
class GlResources {
 public:
  // A small mesh that is another's shape stretched along the axes (a cube of another size, a
  // sphere of another radius) draws with that one's buffers: meshes of one shape then batch
  // into one instanced draw. The buffers hold the shape centred and scaled to unit extents;
  // a vertex of the mesh is center + scale * (the buffer's vertex).
  struct MeshEntry {
    const Mesh* owner = nullptr;
    uint64_t version = 0;
    uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0;  // buffers: only where ownBuffers
    int indexCount = 0;
    bool ownBuffers = false;
    Vec3 center{0, 0, 0}, scale{1, 1, 1};
    // The mesh's local space from the buffer's: fold into the model matrix.
    Mat4 FromBuffer() const;
  };
  struct TextureEntry {
    const Texture* owner = nullptr;
    uint64_t version = 0;
    uint32_t texture = 0;
    uint32_t framebuffer = 0;  // render targets only
    uint32_t depth = 0;        // render targets only: a depth texture
    int width = 0, height = 0;
    bool drawn = false;        // a camera or a blit wrote it
  };

  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // Uploaded if needed; the entry stays valid until the next Mesh / Texture call.
  const MeshEntry& Use(const Mesh& mesh);
  TextureEntry& Use(const Texture& texture);
  // A render target's entry with its framebuffer made.
  TextureEntry& UseTarget(const RenderTarget& target);
  // The entry of a texture seen before, or nullptr.
  TextureEntry* Find(const Texture& texture);

  uint32_t White() const { return white_; }
  // Frees every GPU copy (a level went away; what is still used is uploaded again).
  void ReleaseAll();

 private:
  void Upload(const Mesh& mesh, MeshEntry& e);
  void Upload(const Texture& texture, TextureEntry& e, bool isTarget);
  static void Free(MeshEntry& e);
  static void Free(TextureEntry& e);

  // A shape seen before: its quantised canonical vertices and indices, and the entry whose
  // buffers hold it.
  struct Shape {
    uint64_t hash = 0;
    std::vector<int32_t> data;
    uint32_t entry = 0;
  };
  void Canonical(const Mesh& mesh, MeshEntry& e, std::vector<uint32_t>& indices);

  std::vector<MeshEntry> meshes_;
  std::vector<Shape> shapes_;
  std::vector<uint32_t> retired_;  // buffers left to sharers when their mesh changed
  std::vector<TextureEntry> textures_;
  std::vector<uint32_t> freeMeshes_, freeTextures_;
  uint32_t white_ = 0;
  std::vector<float> scratch_;  // interleaved vertices while uploading
};
