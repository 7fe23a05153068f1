/*
 * Checks racks by building them with the fixture's helpers, loading the world and ticking it.
 * Racks are configured before Load, and their hangers are read after the first Tick. The tests
 * cover where hangers are placed and whether they are drawn, how long an arriving garment keeps a
 * rack from counting as filled, and how a drawer slides and tilts. Arrivals and drawer moves run
 * as tasks started on the rack, so those tests tick until the rack reports the end and then
 * compare transforms within a small tolerance.
 */
#include <cmath>

#include "finish_fixture.h"

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One rack shape and the places expected from it. The places are in hanger order, and their number
// is also the expected hanger count.
struct LayoutCase {
  const char* name;
  int spaces;
  int rows;
  std::vector<Vec3> places;  // rack-local
};

class RackLayoutTest : public FinishTest, public ::testing::WithParamInterface<LayoutCase> {};

// The rack is turned, moved and scaled, so a place that ignores the rack's transform shows.
TEST_P(RackLayoutTest, PlacesRunAlongMinusXAndRowsStackUp) {
  const LayoutCase& c = GetParam();
  RackHandler* rack = MakeRack("Rack", c.spaces, {OutfitType::TShirt});
  rack->hangerHeightCounts = c.rows;
  // These steps give the places in the cases: 0.5 towards minus x per column and 1 up per row, in
  // rack-local units. The rack's scale of 2 doubles both in the world.
  rack->dis = 0.5f;
  rack->yDis = 1;
  rack->hangLocalRot = Vec3(0, 90, 0);
  rack->Node().SetPosition(Vec3(3, 1, 50));
  rack->Node().SetEulerAngles(Vec3(0, 30, 0));
  rack->Node().SetLocalScale(Vec3(2));
  Load();
  Tick();
  const auto& hangers = rack->Hangers();
  ASSERT_EQ(hangers.size(), c.places.size());
  for (size_t i = 0; i < hangers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hangers[i]->Parent(), &rack->Node());
    ExpectNear(rack->Node().InverseTransformPoint(hangers[i]->Position()), c.places[i]);
    ExpectNear(hangers[i]->LocalEulerAngles(), Vec3(0, 90, 0), 1e-3f);
    // The clone keeps its template's world size under the scaled rack.
    ExpectNear(hangers[i]->LossyScale(), Vec3(1));
  }
}

// The expected places hold spaces / rows hangers per row, rounded down. Six in two rows gives
// three per row; seven in two rows also gives 7 / 2 = 3, so the seventh starts a third row at (0,
// 2, 0). Two places in three rows would give zero per row, and that case, like zero or negative
// rows, falls back to a single row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RackLayoutTest,
    ::testing::Values(
        LayoutCase{"SixInTwoRows", 6, 2,
                   {{0, 0, 0}, {-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {-0.5f, 1, 0}, {-1, 1, 0}}},
        LayoutCase{"SeventhOpensAThirdRow", 7, 2,
                   {{0, 0, 0}, {-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {-0.5f, 1, 0}, {-1, 1, 0},
                    {0, 2, 0}}},
        LayoutCase{"FewerPlacesThanRows", 2, 3, {{0, 0, 0}, {-0.5f, 0, 0}}},
        LayoutCase{"NoRows", 3, 0, {{0, 0, 0}, {-0.5f, 0, 0}, {-1, 0, 0}}},
        LayoutCase{"NegativeRows", 3, -1, {{0, 0, 0}, {-0.5f, 0, 0}, {-1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hiding means a disabled MeshRenderer. The hanger nodes have to stay, since a garment is parented
// to one on a shelf and in a drawer too.
TEST_F(FinishTest, HangerlessRacksAndDrawersHideTheirHangers) {
  RackHandler* plain = MakeRack("Plain", 2, {});
  RackHandler* shelf = MakeRack("Shelf", 2, {});
  shelf->skipHanger = true;
  RackHandler* drawer = MakeRack("Drawer", 2, {});
  drawer->isDrawer = true;
  Load();
  Tick();
  for (auto [rack, drawn] : {std::pair{plain, true}, {shelf, false}, {drawer, false}})
    for (SceneNode* h : rack->Hangers())
      EXPECT_EQ(h->Object().GetComponent<MeshRenderer>()->enabled, drawn) << rack->Object().name;
}

struct ArrivalCase {
  const char* name;
  bool skipHanger;
  bool isDrawer;
  float seconds;      // about how long the arrival takes
  bool showsGarment;  // an inactive garment is activated by the blow-up only
};

class RackArrivalTest : public FinishTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(RackArrivalTest, IsFilledOnlyOnceTheArrivalIsOver) {
  const ArrivalCase& c = GetParam();
  RackHandler* rack = MakeRack("Rack", 3, {OutfitType::Towels});
  rack->skipHanger = c.skipHanger;
  rack->isDrawer = c.isDrawer;
  OutfitData* towel = Gather(OutfitType::Towels);
  Load();
  Tick();
  towel->dress->Object().SetActive(false);  // as a suitcase's own towel waits
  // An empty rack with nothing on its way counts as filled, so IsFilled tells whether arrivals are
  // over, not whether all three spaces are taken.
  EXPECT_TRUE(rack->IsFilled());

  // The start of Fill runs inside StartTask: the space is claimed and the garment parented to its
  // hanger before any tick, while the arrival itself still lies ahead.
  rack->StartTask(rack->Fill(towel));
  EXPECT_EQ(rack->curSpaceInd, 1);
  EXPECT_FALSE(rack->IsFilled());
  SceneNode& garment = towel->dress->Node();
  EXPECT_EQ(garment.Parent(), rack->Hangers()[0]);
  const int frames = TickUntil([&] { return rack->IsFilled(); });
  // The tolerance is smaller than the 0.2 s between the two kinds of arrival, so a blow-up of 0.8
  // s would fail the 1 s swing case.
  EXPECT_NEAR(frames * kDt, c.seconds, 0.15f);
  EXPECT_EQ(garment.Object().ActiveSelf(), c.showsGarment);
  ExpectNear(garment.LocalScale(), Vec3(0.5f));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, RackArrivalTest,
                         ::testing::Values(ArrivalCase{"Swing", false, false, 1.0f, false},
                                           ArrivalCase{"BlowUpOnShelf", true, false, 0.8f, true},
                                           ArrivalCase{"BlowUpInDrawer", false, true, 0.8f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The opening length is a target for local z, not an offset: from 0.2 the drawer goes to 1, not
// 1.2, and closing takes it to 0, not back to 0.2. Local x and y keep their values.
TEST_F(FinishTest, DrawerSlidesToAnAbsoluteLocalZAndTiltsAboutItsOwnX) {
  SceneObject* cabinet = world.CreateObject("Cabinet");
  cabinet->Node().SetPosition(Vec3(0, 0, 40));
  cabinet->Node().SetEulerAngles(Vec3(0, 90, 0));
  RackHandler* drawer = MakeRack("Drawer", 2, {OutfitType::Shoes}, &cabinet->Node());
  drawer->isDrawer = true;
  drawer->drawerOpenLen = 1;
  drawer->drawerTiltAngle = 30;
  drawer->Node().SetLocalPosition(Vec3(0.3f, 0.5f, 0.2f));
  drawer->Node().SetLocalEulerAngles(Vec3(0, 0, 10));
  Load();
  Tick();
  const Quat initRot = drawer->Node().Rotation();

  TaskHandle open = drawer->StartTask(drawer->OpenDrawer(true));
  EXPECT_GT(TickUntil([&] { return !drawer->IsTaskRunning(open); }), 0);
  ExpectNear(drawer->Node().LocalPosition(), Vec3(0.3f, 0.5f, 1));
  // Multiplying on the right tilts about the drawer's own x axis. The cabinet's 90 degrees and the
  // drawer's 10 make a tilt about the world's x come out differently.
  const Quat tilted = initRot * math::AngleAxis(30, Vec3(1, 0, 0));
  EXPECT_LT(math::Angle(drawer->Node().Rotation(), tilted), 0.01f);

  TaskHandle close = drawer->StartTask(drawer->OpenDrawer(false));
  EXPECT_GT(TickUntil([&] { return !drawer->IsTaskRunning(close); }), 0);
  ExpectNear(drawer->Node().LocalPosition(), Vec3(0.3f, 0.5f, 0));
  // Unlike the position, the rotation does return to where it started.
  EXPECT_LT(math::Angle(drawer->Node().Rotation(), initRot), 0.01f);
}

}  // namespace
