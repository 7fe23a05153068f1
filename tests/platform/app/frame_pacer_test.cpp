// The frame pacer on a fake clock: displays of several refresh rates, a loop that sleeps, a
// stall. The game must get 30 frames a second, evenly spaced, and never more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/app/frame_pacer.h"
#include "platform/app/pacing_report.h"

namespace {

constexpr double kPeriod = 1.0 / 30;
constexpr double kRunSeconds = 20;

// A small deterministic noise source in [-1, 1].
class Noise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  uint64_t state_ = 12345;
};

std::vector<double> Intervals(const std::vector<double>& starts) {
  std::vector<double> out;
  for (size_t i = 1; i < starts.size(); ++i) out.push_back(starts[i] - starts[i - 1]);
  return out;
}

// The most frames that started within any one second.
int BusiestSecond(const std::vector<double>& starts) {
  int most = 0;
  size_t first = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    while (starts[i] - starts[first] >= 1.0) ++first;
    most = std::max(most, static_cast<int>(i - first + 1));
  }
  return most;
}

// A loop that turns once per refresh, its refreshes a little early or late.
std::vector<double> RunOnDisplay(double hz, double jitter) {
  FramePacer pacer(30, true);
  Noise noise;
  std::vector<double> starts;
  for (int64_t turn = 0; turn / hz < kRunSeconds; ++turn) {
    const double now = static_cast<double>(turn) / hz + jitter * noise.Next();
    if (pacer.Due(now)) starts.push_back(now);
  }
  return starts;
}

TEST(FramePacer, DisplaysOfEveryCommonRateGiveThirtyEvenFramesASecond) {
  struct Case {
    double hz;
    double maxSpread;  // how far a frame's spacing may stray from a 30th of a second
  };
  // Rates that are multiples of 30 show every frame for the same number of refreshes; the others
  // can only alternate between the two nearest counts.
  const Case cases[] = {{60, 0.001}, {75, 1 / 75.0}, {120, 0.001}, {144, 1 / 144.0}, {30, 0.001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    const std::vector<double> starts = RunOnDisplay(c.hz, 0.0003);
    EXPECT_NEAR(static_cast<double>(starts.size()), kRunSeconds * 30, 1);
    EXPECT_LE(BusiestSecond(starts), 31) << "the game ran faster than 30 frames a second";
    for (double d : Intervals(starts)) ASSERT_NEAR(d, kPeriod, c.maxSpread + 0.0007);
  }
}

TEST(FramePacer, ALoopThatSleepsUntilTheFrameIsDueKeepsTheRateWhateverAFrameCosts) {
  // A virtual display without vsync: the loop turns as fast as it can, and sleeps for Wait.
  FramePacer pacer(30, false);
  Noise noise;
  std::vector<double> starts;
  double now = 0;
  while (now < kRunSeconds) {
    if (pacer.Due(now)) {
      starts.push_back(now);
      now += 0.0135 + 0.0115 * noise.Next();  // the frame: 2 to 25 ms
    }
    now += pacer.Wait(now) + 0.00025 * (1 + noise.Next());  // the sleep wakes a little late
  }
  EXPECT_NEAR(static_cast<double>(starts.size()), kRunSeconds * 30, 1);
  for (double d : Intervals(starts)) ASSERT_NEAR(d, kPeriod, 0.001);
}

TEST(FramePacer, AfterAStallFramesAreSkippedNotRunFasterToCatchUp) {
  FramePacer pacer(30, true);
  std::vector<double> starts;
  for (int turn = 0; turn < 60 * 4; ++turn) {
    const double now = turn / 60.0 + (turn >= 60 ? 0.5 : 0);  // half a second lost after 1 s
    if (pacer.Due(now)) starts.push_back(now);
  }
  for (double d : Intervals(starts)) EXPECT_GE(d, kPeriod - 0.001);
  EXPECT_NEAR(static_cast<double>(starts.size()), 4 * 30, 1);  // the lost half second is not made up
}

TEST(FramePacer, ARestartBeginsTheScheduleAtTheNextTurn) {
  FramePacer pacer(30, false);
  EXPECT_TRUE(pacer.Due(0));
  EXPECT_FALSE(pacer.Due(0.01));
  EXPECT_NEAR(pacer.Wait(0.01), kPeriod - 0.01, 1e-9);
  pacer.Restart();
  EXPECT_TRUE(pacer.Due(0.011));
  EXPECT_FALSE(pacer.Due(0.02));
}

TEST(PacingReport, GivesMeanMedianAndP99OfTheCountedIntervals) {
  PacingReport report;
  double t = 0;
  report.FrameStarted(t);
  for (int i = 0; i < 98; ++i) report.FrameStarted(t += 0.0333);
  report.FrameStarted(t += 0.060);
  report.FrameStarted(t += 0.0333);
  report.Break();  // a load: the gap is not a frame
  report.FrameStarted(t += 2.0);
  report.FrameStarted(t += 0.0333);
  EXPECT_EQ(report.Count(), 101);
  EXPECT_NEAR(report.MeanMs(), (100 * 33.3 + 60) / 101, 0.01);
  EXPECT_NEAR(report.PercentileMs(0.5), 33.3, 0.1);
  EXPECT_NEAR(report.PercentileMs(0.99), 33.3, 0.1);
  EXPECT_NEAR(report.PercentileMs(1.0), 60, 0.1);
}

}  // namespace
