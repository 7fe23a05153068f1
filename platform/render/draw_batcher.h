#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

class Mesh;

// What one drawn object passes to the GPU beside its mesh: one instance of an instanced draw.
struct DrawInstance {
  Mat4 model{1};
  Vec4 normal[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};  // columns of the normal matrix
  Vec4 color{1, 1, 1, 1};
  Vec4 uvTransform{1, 1, 0, 0};  // xy scale, zw offset of the main texture
  Vec4 params{0, 0, 0, 0};       // x "_Flash", y "_Emission", z its depth (set by Add)
};

// Collects a pass's draws, sorts them and merges neighbours that share all GPU state into
// instanced batches. Opaque passes sort by state (shader variant, textures, culling, then mesh,
// so batches of one state lie side by side for MeshMerger) and front to
// back within a state, so the GPU changes state least and rejects hidden pixels early;
// see-through passes sort far to near, merging only neighbours, which keeps their order.
// Lists grow to the busiest pass seen and are reused, so steady frames allocate nothing.
class DrawBatcher {
 public:
  // The GPU state a batch shares; names are GL objects.
  struct Key {
    uint32_t program = 0;  // shader variant
    uint32_t mainTexture = 0, secondaryTexture = 0, transTexture = 0;
    uint32_t mesh = 0;     // vertex array
    int indexCount = 0;
    bool cull = true;      // back faces culled
    const Mesh* source = nullptr;  // the mesh's CPU data (small meshes are merged from it)
    // The buffer's vertex from the source's: (p - sourceCenter) / sourceScale (GlResources).
    Vec3 sourceCenter{0, 0, 0}, sourceScale{1, 1, 1};
    bool operator==(const Key&) const = default;
    // All but the mesh: batches of equal state can share one draw once merged.
    bool SameState(const Key& o) const {
      return program == o.program && mainTexture == o.mainTexture && secondaryTexture == o.secondaryTexture &&
             transTexture == o.transTexture && cull == o.cull;
    }
  };
  struct Batch {
    Key key;
    uint32_t first = 0, count = 0;  // into Instances()
  };

  void Clear();
  // depth: the view-space distance used for ordering.
  DrawInstance& Add(const Key& key, float depth);
  // Sorts and forms batches; backToFront for see-through draws.
  void Build(bool backToFront);
  // After an opaque Build: the batches ordered by their nearest instance, so that what is in
  // front fills the depth buffer first and what it covers is never shaded. (Batches of one
  // state then no longer lie side by side: not for a pass MeshMerger reads.)
  void OrderBatchesNearestFirst();

  bool Empty() const { return items_.empty(); }
  std::span<const DrawInstance> Instances() const { return sorted_; }
  std::span<const Batch> Batches() const { return batches_; }

 private:
  struct Item {
    Key key;
    float depth;
    uint32_t order;  // insertion order: equal keys and depths keep it
  };
  std::vector<Item> items_;
  std::vector<DrawInstance> added_;
  std::vector<uint32_t> order_;
  std::vector<DrawInstance> sorted_;
  std::vector<Batch> batches_;
};
