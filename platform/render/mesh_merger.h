#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/draw_batcher.h"

// One vertex of merged geometry, already in the world, with its object's look.
struct MergedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
  float params[2];  // flash, emission
};

// Dynamic batching: the small meshes of an opaque pass that share GPU state but not their mesh
// (a closet's doors, trims and hangers; a gate's posts) are copied into one vertex and index
// list, transformed on the CPU, and drawn with one call per state. Batches of a large mesh or
// of many instances stay instanced, where the GPU repeats the mesh for free. Within a group the
// objects go nearest first, as the instanced batches do, so that what lies behind (a long
// floor under everything) is rejected by depth rather than shaded and covered. Lists grow to
// the busiest pass and are reused.
class MeshMerger {
 public:
  static constexpr size_t kMaxMeshVertices = 600;  // larger meshes stay instanced

  struct Group {
    DrawBatcher::Key key;  // the state (its mesh fields are those of the first batch merged)
    uint32_t firstIndex = 0, indexCount = 0;
  };

  // Merges each run of two or more mergeable batches of one state from the built batcher;
  // a batch repeating its mesh over more than maxBatchVertices stays instanced.
  void Build(const DrawBatcher& batcher, size_t maxBatchVertices);
  bool Merged(size_t batch) const { return merged_[batch] != 0; }
  std::span<const MergedVertex> Vertices() const { return vertices_; }
  std::span<const uint32_t> Indices() const { return indices_; }
  std::span<const Group> Groups() const { return groups_; }

 private:
  bool Mergeable(const DrawBatcher::Batch& b) const;
  void Append(const DrawBatcher::Key& key, const DrawInstance& d);
  size_t maxBatchVertices_ = 0;

  struct Entry {
    float depth;
    uint32_t batch, instance;
  };
  std::vector<Entry> run_;  // scratch: one group's objects, nearest first
  std::vector<uint8_t> merged_;
  std::vector<MergedVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Group> groups_;
};
