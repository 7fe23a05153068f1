/*
 * Copies small meshes that share state into one world-space vertex and index list. Build walks the
 * batcher's sorted batches one state at a time, flags those that Mergeable accepts when there are
 * at least two, orders their instances by depth and hands each to Append. Batches left unflagged
 * in merged_ stay instanced. Each Build replaces the results of the last.
 */
#include "platform/render/mesh_merger.h"

#include "platform/render/mesh.h"

#include <algorithm>

bool MeshMerger::Mergeable(const DrawBatcher::Batch& b) const {
  const Mesh* m = b.key.source;
  if (!m) return false;
  const size_t n = m->positions.size();
  // The last limit is on the whole batch: a 500-vertex mesh passes the per-mesh limit, but 10
  // instances of it need maxBatchVertices to be at least 5000.
  return n > 0 && n <= kMaxMeshVertices && n * b.count <= maxBatchVertices_;
}

void MeshMerger::Build(const DrawBatcher& batcher, size_t maxBatchVertices) {
  // Stored first, because Mergeable reads it.
  maxBatchVertices_ = maxBatchVertices;
  const auto batches = batcher.Batches();
  const auto instances = batcher.Instances();
  merged_.assign(batches.size(), 0);
  vertices_.clear();
  indices_.clear();
  groups_.clear();
  size_t i = 0;
  while (i < batches.size()) {
    // The run of batches with this state (the batcher sorted them side by side).
    size_t end = i + 1;
    while (end < batches.size() && batches[end].key.SameState(batches[i].key)) ++end;
    size_t mergeable = 0;
    for (size_t k = i; k < end; ++k) mergeable += Mergeable(batches[k]) ? 1 : 0;
    // A lone batch is already one draw call, so copying it would save nothing.
    if (mergeable >= 2) {
      Group g{batches[i].key, static_cast<uint32_t>(indices_.size()), 0};
      run_.clear();
      for (size_t k = i; k < end; ++k) {
        if (!Mergeable(batches[k])) continue;
        merged_[k] = 1;
        for (uint32_t n = batches[k].first; n < batches[k].first + batches[k].count; ++n)
          run_.push_back({instances[n].params.z, static_cast<uint32_t>(k), n});
      }
      // A total order (batch and instance break ties), so the result never depends on the sort.
      std::sort(run_.begin(), run_.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.batch != b.batch ? a.batch < b.batch : a.instance < b.instance;
      });
      // Instances of different batches may interleave: depths 2 and 9 in one batch and 5 in
      // another are appended as 2, 5, 9.
      for (const Entry& e : run_) Append(batches[e.batch].key, instances[e.instance]);
      g.indexCount = static_cast<uint32_t>(indices_.size()) - g.firstIndex;
      if (g.indexCount > 0) groups_.push_back(g);
    }
    i = end;
  }
}

void MeshMerger::Append(const DrawBatcher::Key& key, const DrawInstance& d) {
  const Mesh& mesh = *key.source;
  const size_t n = mesh.positions.size();
  // Mesh indices count from 0, so they are shifted past the vertices already in the list: with 24
  // there, 0 1 2 becomes 24 25 26.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const glm::mat3 normal(Vec3(d.normal[0]), Vec3(d.normal[1]), Vec3(d.normal[2]));
  for (size_t v = 0; v < n; ++v) {
    // The instance's matrix expects the vertex as the GPU's buffer holds it.
    const Vec3 p = Vec3(d.model * Vec4((mesh.positions[v] - key.sourceCenter) / key.sourceScale, 1));
    const Vec3 nr = normal * (v < mesh.normals.size() ? mesh.normals[v] : Vec3(0, 0, 0));
    const Vec2 uv = v < mesh.uvs.size() ? mesh.uvs[v] : Vec2(0, 0);
    vertices_.push_back({{p.x, p.y, p.z},
                         {nr.x, nr.y, nr.z},
                         {uv.x, uv.y},
                         {d.color.r, d.color.g, d.color.b, d.color.a},
                         {d.params.x, d.params.y}});
  }
  // Triangles reaching past the vertices are dropped, as the upload of a mesh does.
  const std::vector<uint32_t>& idx = mesh.indices;
  // The bound also skips an incomplete last triangle: 7 indices give triangles at 0 and 3 only.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (idx[t] >= n || idx[t + 1] >= n || idx[t + 2] >= n) continue;
    indices_.push_back(base + idx[t]);
    indices_.push_back(base + idx[t + 1]);
    indices_.push_back(base + idx[t + 2]);
  }
}
