// Sorting and merging a pass's draws into instanced batches, and the view test that culls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/draw_batcher.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_merger.h"

namespace {

DrawBatcher::Key KeyOf(uint32_t vao, uint32_t texture = 1) {
  DrawBatcher::Key k;
  k.mesh = vao;
  k.mainTexture = texture;
  k.indexCount = 36;
  return k;
}

// Each instance remembers which Add it came from in its colour's red channel.
void Add(DrawBatcher& b, const DrawBatcher::Key& key, float depth, float tag) {
  b.Add(key, depth).color = {tag, 0, 0, 1};
}

std::vector<float> Tags(const DrawBatcher& b) {
  std::vector<float> tags;
  for (const DrawInstance& d : b.Instances()) tags.push_back(d.color.r);
  return tags;
}

TEST(DrawBatcher, OpaqueDrawsShareOneBatchPerStateNearestFirst) {
  DrawBatcher b;
  Add(b, KeyOf(7), 9, 0);
  Add(b, KeyOf(5), 1, 1);
  Add(b, KeyOf(7), 2, 2);
  Add(b, KeyOf(7, 2), 3, 3);  // same mesh, other texture: a batch of its own
  Add(b, KeyOf(5), 4, 4);
  Add(b, KeyOf(7), 2, 5);     // the same depth as 2: insertion order decides
  b.Build(false);
  ASSERT_EQ(b.Batches().size(), 3u);
  EXPECT_EQ(Tags(b), (std::vector<float>{1, 4, 2, 5, 0, 3}));
  const auto batches = b.Batches();
  EXPECT_EQ(batches[0].key.mesh, 5u);
  EXPECT_EQ(batches[0].count, 2u);
  EXPECT_EQ(batches[1].first, 2u);
  EXPECT_EQ(batches[1].count, 3u);
  EXPECT_EQ(batches[2].key.mainTexture, 2u);
}

TEST(DrawBatcher, SeeThroughDrawsKeepFarToNearAndMergeOnlyNeighbours) {
  DrawBatcher b;
  Add(b, KeyOf(7), 1, 0);
  Add(b, KeyOf(7), 9, 1);
  Add(b, KeyOf(5), 5, 2);
  Add(b, KeyOf(7), 8, 3);
  b.Build(true);
  EXPECT_EQ(Tags(b), (std::vector<float>{1, 3, 2, 0}));
  ASSERT_EQ(b.Batches().size(), 3u);  // 7 (two), 5, 7: merging the last would draw it too early
  EXPECT_EQ(b.Batches()[0].count, 2u);
  // Built again from scratch, the lists are reused.
  b.Clear();
  EXPECT_TRUE(b.Empty());
  b.Build(true);
  EXPECT_TRUE(b.Batches().empty());
}

// On the screen the batches go nearest first, whatever their state, so what is in front fills
// the depth buffer before what it hides (a long floor, whose centre lies far ahead, goes last).
TEST(DrawBatcher, BatchesCanBeOrderedByTheirNearestDraw) {
  DrawBatcher b;
  Add(b, KeyOf(1), 50, 0);  // the floor
  Add(b, KeyOf(5), 6, 1);
  Add(b, KeyOf(7), 3, 2);
  Add(b, KeyOf(5), 2, 3);
  Add(b, KeyOf(7, 2), 3, 4);  // as near as mesh 7's batch: the one built first goes first
  b.Build(false);
  b.OrderBatchesNearestFirst();
  std::vector<float> order;
  for (const DrawBatcher::Batch& batch : b.Batches())
    for (uint32_t i = 0; i < batch.count; ++i) order.push_back(b.Instances()[batch.first + i].color.r);
  EXPECT_EQ(order, (std::vector<float>{3, 1, 2, 4, 0}));
}

TEST(Frustum, KeepsBoxesThatReachTheViewAndDropsThoseWhollyOutside) {
  const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);  // at the origin along +z
  const Frustum f(viewProj);
  struct Case {
    const char* name;
    Bounds box;
    bool seen;
  } cases[] = {
      {"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
      {"behind", {{0, 0, -5}, {1, 1, 1}}, false},
      {"beyond the far plane", {{0, 0, 120}, {1, 1, 1}}, false},
      {"far to the side", {{40, 0, 10}, {1, 1, 1}}, false},
      {"straddling the side plane", {{6.5f, 0, 10}, {1, 1, 1}}, true},
      {"around the camera", {{0, 0, 0}, {2, 2, 2}}, true},
      {"a flat box on the ground ahead", {{0, -2, 20}, {4, 0, 4}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.seen) << c.name;
}

}  // namespace

namespace {

// A mesh of n vertices in a row along x, one triangle per three.
Mesh Row(size_t n) {
  Mesh m;
  for (size_t i = 0; i < n; ++i) m.positions.push_back({static_cast<float>(i), 0, 0});
  for (uint32_t i = 0; i + 2 < n; i += 3) m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
  m.Changed();
  return m;
}

TEST(MeshMerger, SmallMeshesOfOneStateBecomeOneGroupInTheWorldNearestFirst) {
  Mesh a = Row(3), b = Row(6), big = Row(MeshMerger::kMaxMeshVertices + 3);
  auto key = [](const Mesh& m, uint32_t vao, uint32_t texture) {
    DrawBatcher::Key k = KeyOf(vao, texture);
    k.source = &m;
    return k;
  };
  DrawBatcher batcher;
  DrawInstance& far = batcher.Add(key(a, 1, 1), 9);
  far.model = glm::translate(Mat4(1), Vec3(0, 0, 100));
  far.color = {1, 0, 0, 1};
  batcher.Add(key(b, 2, 1), 2);
  batcher.Add(key(big, 3, 1), 1);  // too large: stays instanced
  batcher.Add(key(a, 1, 2), 1);    // alone in its state: nothing to merge with
  batcher.Build(false);
  MeshMerger merger;
  merger.Build(batcher, SIZE_MAX);
  ASSERT_EQ(merger.Groups().size(), 1u);
  EXPECT_EQ(merger.Groups()[0].indexCount, 3u + 6u);
  EXPECT_EQ(merger.Vertices().size(), 9u);
  // The nearer mesh (b) first, then a, moved into the world and showing its own colour.
  EXPECT_EQ(merger.Indices()[6], 6u);
  EXPECT_FLOAT_EQ(merger.Vertices()[6].position[2], 100);
  EXPECT_FLOAT_EQ(merger.Vertices()[6].color[0], 1);
  int mergedBatches = 0;
  for (size_t i = 0; i < batcher.Batches().size(); ++i) mergedBatches += merger.Merged(i) ? 1 : 0;
  EXPECT_EQ(mergedBatches, 2);
  // A repeated mesh past the limit stays instanced, and so the state has nothing left to merge.
  merger.Build(batcher, 5);
  EXPECT_TRUE(merger.Groups().empty());
}

}  // namespace
