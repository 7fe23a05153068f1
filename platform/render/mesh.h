#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bounds.h"
#include "platform/render/gpu_version.h"
#include "platform/core/asset.h"

// Triangles with normals and texture coordinates. CPU data is the truth; the GPU copy is
// uploaded again whenever version changes.
class Mesh : public Asset {
 public:
  static constexpr const char* kTypeName = "Mesh";

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle

  // Call after changing the arrays.
  void Changed();
  const Bounds& LocalBounds() const { return bounds_; }
  uint64_t Version() const { return version_; }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Owned by the GPU backend; opaque here.
  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;

 private:
  Bounds bounds_;
  uint64_t version_ = NextGpuVersion();
};
