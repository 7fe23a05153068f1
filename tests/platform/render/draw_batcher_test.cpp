// Sorting and merging a pass's draws into instanced batches, and the view test that culls them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/draw_batcher.h"
#include "platform/render/frustum.h"

namespace {

DrawBatcher::Key Mesh(uint32_t vao, uint32_t texture = 1) {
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
  Add(b, Mesh(7), 9, 0);
  Add(b, Mesh(5), 1, 1);
  Add(b, Mesh(7), 2, 2);
  Add(b, Mesh(7, 2), 3, 3);  // same mesh, other texture: a batch of its own
  Add(b, Mesh(5), 4, 4);
  Add(b, Mesh(7), 2, 5);     // the same depth as 2: insertion order decides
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
  Add(b, Mesh(7), 1, 0);
  Add(b, Mesh(7), 9, 1);
  Add(b, Mesh(5), 5, 2);
  Add(b, Mesh(7), 8, 3);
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
