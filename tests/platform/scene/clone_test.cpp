/*
 * Checks what a clone takes from its source. References inside the copied subtree turn to the
 * copies while those leading out stay, reflected fields come over by value as they stand at the
 * call, and placement follows the parent or a given world pose. Each test builds its objects
 * between BeginLoading and FinishLoading, then clones and compares.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

enum class Mode { Still, Patrol };
// The names stand in the order of the enumerators, so index 1 is Patrol; a new mode needs its name
// at the same place.
std::span<const char* const> EnumNames(Mode) {
  static const char* const names[] = {"Still", "Patrol"};
  return names;
}

struct Record {
  int count = 0;
  std::vector<float> values;
  void Reflect(Reflector& r) {
    r("count", count);
    r("values", values);
  }
};

class Holder : public Behaviour {
 public:
  COMPONENT_TYPE(Holder, Behaviour)
  void Reflect(Reflector& r) override {
    r("record", record);
    r("records", records);
    r("target", target);
    r("speed", speed);
    r("mode", mode);
  }
  // The source goes from 0 to 1, and the copy takes that 1 and raises it to 2; copying the
  // authored 0 would end at 1.
  void OnCreate() override { speed += 1; }  // authored value changed in set-up
  Record record;
  std::vector<Record> records;
  Recorder* target = nullptr;
  float speed = 0;
  Mode mode = Mode::Still;
  int runtimeState = 0;  // not reflected
};

TEST(Cloning, RemapsReferencesInsideTheSubtreeAndKeepsThoseOutside) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* outside = t.Make("outside");
  Recorder* root = t.Make("tmpl");
  Recorder* child = t.Make("child", &root->Node());
  // On the root, other and peer lead into the subtree and otherNode leads out; the child's peer
  // leads out too, so a deeper object is checked as well.
  root->other = &child->Object();
  root->otherNode = &outside->Node();
  root->peer = child;
  child->peer = outside;
  t.world.MarkTemplate(root->Object());
  t.world.FinishLoading();

  SceneObject* copy = t.world.Clone(root->Object());
  auto* cr = copy->GetComponent<Recorder>();
  SceneObject* copyChild = &copy->Node().GetChild(0)->Object();
  EXPECT_EQ(cr->other, copyChild);
  EXPECT_EQ(cr->peer, copyChild->GetComponent<Recorder>());
  EXPECT_EQ(cr->otherNode, &outside->Node());
  EXPECT_EQ(copyChild->GetComponent<Recorder>()->peer, outside);
  EXPECT_EQ(cr->label, "tmpl");
  EXPECT_FALSE(copy->IsTemplate());
  EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST(Cloning, CopiesRecordsByValueAndFieldsAsTheyAreNow) {
  SceneTest t;
  TypeRegistry::Get().Add<Holder>();
  t.world.BeginLoading();
  SceneObject* o = t.world.CreateObject("gate");
  auto* h = t.world.AddComponent<Holder>(*o);
  h->record = {3, {1, 2}};
  h->records = {{1, {}}, {2, {5}}};
  h->runtimeState = 9;
  h->mode = Mode::Patrol;
  t.world.FinishLoading();  // OnCreate: speed 1
  auto* copy = t.world.Clone(*o)->GetComponent<Holder>();
  // The copy had its own OnCreate on top of the copied value.
  EXPECT_FLOAT_EQ(copy->speed, 2);
  EXPECT_EQ(copy->record.count, 3);
  EXPECT_EQ(copy->record.values, (std::vector<float>{1, 2}));
  ASSERT_EQ(copy->records.size(), 2u);
  EXPECT_EQ(copy->records[1].values, (std::vector<float>{5}));
  EXPECT_EQ(copy->runtimeState, 0);
  EXPECT_EQ(copy->mode, Mode::Patrol);
  // The copy's list grows to three while the source's must stay at two, so the vectors share no
  // storage.
  copy->record.values.push_back(7);
  EXPECT_EQ(h->record.values.size(), 2u);
}

TEST(Cloning, PlacementUnderAParentAndAtAWorldPose) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* parent = t.Make("container");
  parent->Node().SetLocalPosition({10, 0, 0});
  SceneObject* tmpl = t.world.CreateObject("bullet");
  tmpl->Node().SetLocalPosition({1, 2, 3});
  t.world.MarkTemplate(*tmpl);
  t.world.FinishLoading();
  // The local position is kept under the parent, so x is 10 + 1 = 11; the second clone gets a
  // world position and ends there despite the parent's offset.
  SceneObject* local = t.world.Clone(*tmpl, &parent->Node());
  EXPECT_EQ(local->Node().Position(), Vec3(11, 2, 3));
  SceneObject* placed = t.world.Clone(*tmpl, Vec3(0, 0, 5), tmpl->Node().Rotation(), &parent->Node());
  EXPECT_EQ(placed->Node().Position(), Vec3(0, 0, 5));
  EXPECT_EQ(placed->Node().Parent(), &parent->Node());
  EXPECT_EQ(t.world.Validate(), "");
}

}  // namespace
