/*
 * Drives a closet through fills and a runner's touch, and reads what the counter over it shows.
 * The counter learns of a change during a frame, so the helpers tick once after acting and the
 * checks come after that tick. Build has to come first, as it sets the pointers the tests use.
 */
#include "game/closets/closet_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/closets/closet_fixture.h"

namespace {

struct CounterTest : ::testing::Test {
  ClosetFixture f;
  Closet* closet = nullptr;
  SceneObject* counter = nullptr;
  Text* label = nullptr;
  Image* ring = nullptr;

  // A closet at z 5 with a counter over it, set up by one frame.
  void Build() {
    closet = f.MakeCloset(5);
    counter = f.world.CreateObject("Counter", &closet->Node());
    label = f.world.AddComponent<Text>(*f.world.CreateObject("Label", &counter->Node()));
    ring = f.world.AddComponent<Image>(*f.world.CreateObject("Ring", &counter->Node()));
    auto* c = f.world.AddComponent<ClosetCounter>(*counter);
    c->closet = closet;
    c->label = label;
    c->ring = ring;
    f.world.Activate(*counter);
    f.Tick();
  }
  // Fills the closet directly, without a collision. Fill(0) fills nothing but still runs a frame.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) closet->Fill(*f.Bullet(Shade(i)));
    f.Tick();
  }
};

TEST_F(CounterTest, ShowsFilledOverTotalWithTheRingAndHidesWhenTheClosetIsFull) {
  Build();
  EXPECT_EQ(label->text, "0/7");
  EXPECT_EQ(ring->fillAmount, 0);
  Fill(3);
  EXPECT_EQ(label->text, "3/7");
  EXPECT_FLOAT_EQ(ring->fillAmount, 3.0f / 7);
  EXPECT_TRUE(counter->ActiveSelf());
  // 3 + 4 makes the full seven, which hides the counter.
  Fill(4);
  EXPECT_FALSE(counter->ActiveSelf());
}

TEST_F(CounterTest, HidesWhenTheRunnerSendsTheClosetOffHalfFilledOrEmpty) {
  // The second pass builds a new closet and counter in the same world, and the pointers move on to
  // them.
  for (int filled : {0, 2}) {
    Build();
    Fill(filled);
    closet->OnTriggerEnter(f.RunnerCollider());
    f.Tick();
    EXPECT_FALSE(counter->ActiveSelf()) << filled << " filled";
  }
}

}  // namespace
