#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "scene_fixture.h"

namespace {

// A component with lists and a string, whose copies must come out as a fresh clone's.
class Stock : public Behaviour {
 public:
  COMPONENT_TYPE(Stock, Behaviour)
  void Reflect(Reflector& r) override {
    r("values", values);
    r("name", title);
    r("peer", peer);
  }
  void PrepareStorage() override { prepared = true; }
  std::vector<float> values;
  std::string title;
  Recorder* peer = nullptr;
  bool prepared = false;  // not reflected
};

// A template "box" with a Recorder and a Stock, and a child "lid" with a Recorder, both with
// spares; an outside object the Stock's peer points at.
struct SpareTest : SceneTest {
  SceneObject* box = nullptr;
  SceneObject* lid = nullptr;
  Recorder* outside = nullptr;
  explicit SpareTest(int spares) {
    TypeRegistry::Get().Add<Stock>();
    world.BeginLoading();
    outside = Make("outside");
    Recorder* boxRec = Make("box");
    box = &boxRec->Object();
    auto* stock = world.AddComponent<Stock>(*box);
    stock->values = {1, 2, 3};
    stock->title = "a title longer than a short string";
    lid = &Make("lid", &box->Node())->Object();
    boxRec->other = lid;
    stock->peer = outside;
    world.MarkTemplate(*box);
    world.FinishLoading();
    world.PrepareSpares(*box, spares);
    world.PrepareSpares(*lid, spares);
  }
};

// What a copy holds, in the terms a game sees.
void ExpectCopyOf(const SpareTest& t, SceneObject& copy) {
  auto* rec = copy.GetComponent<Recorder>();
  auto* stock = copy.GetComponent<Stock>();
  ASSERT_TRUE(rec && stock);
  ASSERT_EQ(copy.Node().ChildCount(), 1);
  SceneObject& lid = copy.Node().GetChild(0)->Object();
  EXPECT_EQ(rec->other, &lid) << "references inside the copy point to the copy";
  EXPECT_EQ(stock->peer, t.outside) << "references outside stay";
  EXPECT_EQ(stock->values, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(stock->title, "a title longer than a short string");
  EXPECT_EQ(lid.GetComponent<Recorder>()->label, "lid");
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_LT(rec->Id(), lid.GetComponent<Recorder>()->Id()) << "creation order: parent first";
}

TEST(SpareCopies, ACloneTakingSparesIsTheSameAsAFreshOneAndJoinsTheCreationOrderWhenTaken) {
  SpareTest t(1);
  EXPECT_EQ(t.world.SpareCount(*t.box), 1u);
  Recorder* before = t.Make("made after the spares");
  t.world.Activate(before->Object());
  SceneObject* spare = t.world.Clone(*t.box);
  EXPECT_EQ(t.world.SpareCount(*t.box), 0u);
  EXPECT_EQ(t.world.SpareCount(*t.lid), 0u);
  std::string logged;
  logging::Capture(&logged);
  SceneObject* fresh = t.world.Clone(*t.box);  // none left: made as usual
  t.world.Clone(*t.box);
  logging::Capture(nullptr);
  // Once per object, for the level's designer.
  EXPECT_EQ(logged,
            "spares of template:box are all taken; its clones allocate from now on\n"
            "spares of template:box/lid are all taken; its clones allocate from now on\n");
  ExpectCopyOf(t, *spare);
  ExpectCopyOf(t, *fresh);
  EXPECT_TRUE(spare->GetComponent<Stock>()->prepared);
  EXPECT_FALSE(fresh->GetComponent<Stock>()->prepared);
  // Ids are given at the clone, not when the spares were made at load.
  EXPECT_GT(spare->GetComponent<Recorder>()->Id(), before->Id());
  EXPECT_GT(fresh->GetComponent<Recorder>()->Id(), spare->Node().GetChild(0)->Object().GetComponent<Recorder>()->Id());
  t.log.clear();
  t.world.Tick(1 / 30.f);
  EXPECT_EQ(t.log, (std::vector<std::string>{"outside.start", "made after the spares.start", "box.start",
                                             "lid.start", "box.start", "lid.start", "box.start", "lid.start",
                                             "outside.update", "made after the spares.update", "box.update",
                                             "lid.update", "box.update", "lid.update", "box.update",
                                             "lid.update"}));
  EXPECT_EQ(t.world.Validate(), "");
}

TEST(SpareCopies, ACopyOfACopyTakesTheSparesOfTheOriginalAndSeesTheCopysFieldsNow) {
  SpareTest t(2);
  SceneObject* first = t.world.Clone(*t.box);
  first->GetComponent<Stock>()->values = {7};
  SceneObject* second = t.world.Clone(*first);
  EXPECT_EQ(t.world.SpareCount(*t.box), 0u);
  EXPECT_EQ(second->GetComponent<Stock>()->values, (std::vector<float>{7}));
  EXPECT_EQ(second->GetComponent<Recorder>()->other, &second->Node().GetChild(0)->Object());
}

TEST(SpareCopies, AnObjectWhoseComponentsChangedTakesNoSpare) {
  SpareTest t(2);
  SceneObject* first = t.world.Clone(*t.box);
  t.world.AddComponent<Stock>(*first);  // a component the spares do not have
  SceneObject* second = t.world.Clone(*first);
  EXPECT_EQ(t.world.SpareCount(*t.box), 1u) << "the box spare no longer fits";
  EXPECT_EQ(t.world.SpareCount(*t.lid), 0u) << "the lid's still does";
  EXPECT_EQ(second->Components().size(), 3u);
  EXPECT_EQ(t.world.Validate(), "");
}

}  // namespace
