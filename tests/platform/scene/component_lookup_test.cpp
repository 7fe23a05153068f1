/*
 * Checks that looking up a component by type finds it through its own class and its bases, but not
 * through a derived or an unrelated class.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

class Base : public Behaviour {
 public:
  COMPONENT_TYPE(Base, Behaviour)
};
class Middle : public Base {
 public:
  COMPONENT_TYPE(Middle, Base)
};
class Leaf : public Middle {
 public:
  COMPONENT_TYPE(Leaf, Middle)
};

TEST(ComponentLookup, ByTypeAlongTheLineOfBases) {
  SceneTest t;
  SceneObject* o = t.world.CreateObject("o");
  Leaf* leaf = t.world.AddComponent<Leaf>(*o);
  EXPECT_EQ(o->GetComponent<Leaf>(), leaf);
  EXPECT_EQ(o->GetComponent<Middle>(), leaf);
  EXPECT_EQ(o->GetComponent<Behaviour>(), leaf);
  EXPECT_EQ(o->GetComponent<Component>(), leaf);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);

  SceneObject* m = t.world.CreateObject("m");
  t.world.AddComponent<Middle>(*m);
  EXPECT_EQ(m->GetComponent<Leaf>(), nullptr) << "a base is not its derived type";
  // The object holds one component, so the first entry is the Middle just added.
  EXPECT_EQ(m->GetComponent<Middle>(), m->Components()[0].get());
}

}  // namespace
