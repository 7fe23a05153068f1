#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene_fixture.h"
#include "../../support/case_name.h"

namespace {

// The product along the parent chain, made afresh: what a node's world matrix must equal.
Mat4 Fresh(const SceneNode& n) { return n.Parent() ? Fresh(*n.Parent()) * n.LocalMatrix() : n.LocalMatrix(); }

bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

struct Tree {
  Engine engine;
  World world{engine};
  SceneObject* root = world.CreateObject("root");
  SceneObject* mid = world.CreateObject("mid", &root->Node());
  SceneObject* leaf = world.CreateObject("leaf", &mid->Node());
  SceneObject* other = world.CreateObject("other");
  Tree() {
    root->Node().SetLocalPosition(Vec3(1, 2, 3));
    mid->Node().SetLocalEulerAngles(Vec3(0, 30, 0));
    mid->Node().SetLocalScale(Vec3(2, 1, 1));
    leaf->Node().SetLocalPosition(Vec3(0.5f, 0, 4));
    other->Node().SetLocalPosition(Vec3(-7, 0, 0));
  }
};

struct Change {
  const char* name;
  void (*apply)(Tree&);
};

const Change kChanges[] = {
    {"root moved", [](Tree& t) { t.root->Node().SetLocalPosition(Vec3(9, 0, 0)); }},
    {"middle turned", [](Tree& t) { t.mid->Node().Rotate(Vec3(0, 45, 0)); }},
    {"middle scaled", [](Tree& t) { t.mid->Node().SetLocalScale(Vec3(1, 3, 1)); }},
    {"leaf placed in the world", [](Tree& t) { t.leaf->Node().SetPosition(Vec3(4, 4, 4)); }},
    {"middle under another root", [](Tree& t) { t.mid->Node().SetParent(&t.other->Node(), false); }},
    {"middle made a root keeping its pose", [](Tree& t) { t.mid->Node().SetParent(nullptr, true); }},
    {"leaf cloned under the other root", [](Tree& t) { t.leaf = t.world.Clone(*t.leaf, &t.other->Node()); }},
    {"leaf cloned at a world pose", [](Tree& t) {
       t.leaf = t.world.Clone(*t.leaf, Vec3(0, 5, 0), Quat(1, 0, 0, 0), &t.mid->Node());
     }},
};

class WorldMatrixAfter : public ::testing::TestWithParam<Change> {};

// Read before the change (so a kept matrix and inverse exist), then after it: the kept ones
// must be those of the chain as it is now, to the bit, at every depth. Nodes outside the
// changed chain keep their matrices without walking up to the root, so a stale one shows here.
TEST_P(WorldMatrixAfter, IsTheChainsProductToTheBit) {
  Tree t;
  for (SceneObject* o : {t.root, t.mid, t.leaf, t.other}) (void)o->Node().WorldToLocal();
  GetParam().apply(t);
  for (SceneObject* o : {t.leaf, t.mid, t.root, t.other}) {
    const SceneNode& n = o->Node();
    EXPECT_TRUE(SameBits(n.LocalToWorld(), Fresh(n))) << o->name;
    EXPECT_TRUE(SameBits(n.WorldToLocal(), glm::inverse(Fresh(n)))) << o->name;
    // The position is the world matrix's translation, so the two never disagree.
    EXPECT_EQ(n.Position(), Vec3(Fresh(n)[3])) << o->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, WorldMatrixAfter, ::testing::ValuesIn(kChanges), CaseName());

TEST(SceneNode, AWatchedNodeIsListedOnceWhenItOrItsPlacementChanges) {
  Tree t;
  std::vector<SceneNode*> moved;
  t.world.TakeMovedNodes(moved);
  t.mid->Node().WatchMoves();
  t.leaf->Node().SetLocalPosition(Vec3(0));  // not watched
  t.world.TakeMovedNodes(moved);
  EXPECT_TRUE(moved.empty());
  t.mid->Node().SetLocalScale(Vec3(1));
  t.mid->Node().SetLocalPosition(Vec3(1));  // the watch ended with the first change
  t.world.TakeMovedNodes(moved);
  EXPECT_EQ(moved, std::vector<SceneNode*>{&t.mid->Node()});
  t.mid->Node().WatchMoves();
  t.mid->Node().SetParent(&t.other->Node());
  t.world.TakeMovedNodes(moved);
  EXPECT_EQ(moved, std::vector<SceneNode*>{&t.mid->Node()}) << "a new parent is a change";
  EXPECT_FALSE(t.mid->Node().EndWatch());
}

}  // namespace
