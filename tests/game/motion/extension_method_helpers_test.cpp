/*
 * Checks the plain helpers of ExtensionMethod, which need no running world: wrapping and clamping
 * numbers, random lists and points, screen scaling and shuffling. Random helpers take their
 * generator from the caller, so a fixed seed makes each run repeat the same draws. ScaledScreenPos
 * reads the screen size from an Engine, which its test sets by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>

#include "game/motion/extension_method.h"
#include "platform/scene/engine.h"

namespace {

TEST(ModularClamp, WrapsByTheRemainderFromTheLowerRangeEndThenClamps) {
  struct Case {
    float val, min, max, rangemin, rangemax, expected;
  };
  // The remainder is taken of the value itself and then added to the lower range end: 10 stays 10,
  // and -180 + 10 is -170. A negative remainder gains one span, so -400 gives -40 and then 320,
  // even with the range ends swapped.
  const Case cases[] = {
      {370, 0, 360, 0, 360, 10},
      {-30, 0, 360, 0, 360, 330},
      {-400, 0, 360, 360, 0, 320},
      {10, -90, 90, -180, 180, -90},  // wraps to -170, then clamped
      {725, 0, 100, 0, 360, 5},
      {359, 0, 100, 0, 360, 100},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ExtensionMethod::ModularClamp(c.val, c.min, c.max, c.rangemin, c.rangemax), c.expected)
        << c.val << " in " << c.rangemin << ".." << c.rangemax;
}

TEST(ModularClamp, AZeroSpanGivesNaNThroughTheClamp) {
  EXPECT_TRUE(std::isnan(ExtensionMethod::ModularClamp(5, 0, 10, 3, 3)));
}

TEST(GetRandomIntegerList, HoldsEveryIntegerOfTheRangeOnce) {
  Random rng(7);
  // The upper end is excluded: 3 to 3 is empty, and 0 to 1 holds just 0.
  EXPECT_TRUE(ExtensionMethod::GetRandomIntegerList(rng, 3, 3).empty());
  EXPECT_TRUE(ExtensionMethod::GetRandomIntegerList(rng, 5, 2).empty());
  EXPECT_EQ(ExtensionMethod::GetRandomIntegerList(rng, 0, 1), std::vector<int>{0});

  std::vector<int> list = ExtensionMethod::GetRandomIntegerList(rng, -4, 16);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), -4);
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(list, expected) << "the order is random (this seed does not give the sorted one)";
}

TEST(ScaledScreenPos, BlendsWidthAndHeightRatiosWithTheAspectClamped) {
  Engine engine;
  engine.screenWidth = 540;
  engine.screenHeight = 960;
  // Both ratios are 2 here (1080 / 540 and 1920 / 960), so no blend can change the result.
  for (float aspect : {-2.0f, 0.0f, 0.5f, 1.0f, 7.0f})
    EXPECT_EQ(ExtensionMethod::ScaledScreenPos(engine, Vec3(100, 100, 9), Vec2(1080, 1920), aspect), Vec2(200, 200));

  // Width ratio 1, height ratio 2: the blend and its clamp show.
  engine.screenWidth = 1000;
  engine.screenHeight = 1000;
  const Vec2 ref(1000, 2000);
  EXPECT_EQ(ExtensionMethod::ScaledScreenPos(engine, Vec3(10, 20, 0), ref, -2), Vec2(10, 20));
  // Halfway the scale is 1 + 0.5 * (2 - 1) = 1.5, while -2 acts as 0 and 7 as 1.
  EXPECT_EQ(ExtensionMethod::ScaledScreenPos(engine, Vec3(10, 20, 0), ref, 0.5f), Vec2(15, 30));
  EXPECT_EQ(ExtensionMethod::ScaledScreenPos(engine, Vec3(10, 20, 0), ref, 7), Vec2(20, 40));
}

TEST(RandomInsideCube, StaysInTheBoxAndAZeroExtentKeepsTheCoordinate) {
  Random rng(3);
  const Vec3 pos(1, 2, 3), half(0.5f, 0, 2);
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = ExtensionMethod::RandomInsideCube(rng, pos, half);
    EXPECT_LE(std::fabs(p.x - pos.x), half.x);
    EXPECT_EQ(p.y, pos.y);
    EXPECT_LE(std::fabs(p.z - pos.z), half.z);
  }
}

TEST(Shuffle, ShortListsAreLeftAlone) {
  Random rng(1);
  std::vector<int> empty;
  ExtensionMethod::Shuffle(rng, empty);
  EXPECT_TRUE(empty.empty());
  std::vector<std::string> one{"a"};
  ExtensionMethod::Shuffle(rng, one);
  EXPECT_EQ(one, std::vector<std::string>{"a"});
}

TEST(Shuffle, EveryOrderOfThreeIsEquallyLikely) {
  // A uniform shuffle, so elements may stay in place: all six orders, each near 1/6.
  Random rng(11);
  std::map<std::string, int> counts;
  const int trials = 6000;
  for (int i = 0; i < trials; ++i) {
    std::vector<char> list{'a', 'b', 'c'};
    ExtensionMethod::Shuffle(rng, list);
    ++counts[std::string(list.begin(), list.end())];
  }
  // An order that never came up has no entry, and the loop below would pass over it.
  ASSERT_EQ(counts.size(), 6u);
  // About 1000 of each are expected with a standard deviation near 29, so 150 leaves about five
  // deviations of room.
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, trials / 6, 150) << order;
}

TEST(Shuffle, KeepsTheElements) {
  Random rng(5);
  std::vector<int> list(50);
  std::iota(list.begin(), list.end(), 0);
  ExtensionMethod::Shuffle(rng, list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
}

}  // namespace
