/*
 * Turns frame start times into a histogram of intervals, from which percentiles are read by
 * counting up the bins; the mean uses the exact sum.
 */
#include "platform/app/pacing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void PacingReport::FrameStarted(double now) {
  const double last = last_;
  last_ = now;
  // The first frame, one after Break and a clock that went back only set the new starting point.
  if (last < 0 || now < last) return;
  const double ms = (now - last) * 1000.0;
  // 16.67 ms lands in bin 166, which PercentileMs reports as its middle, 16.65 ms.
  const int bin = std::min(kBins - 1, static_cast<int>(ms / kBinMs));
  ++bins_[static_cast<size_t>(bin)];
  ++count_;
  sumMs_ += ms;
}

double PacingReport::PercentileMs(double p) const {
  if (count_ == 0) return 0;
  // The first bin that reaches the rank: the interval at that rank lies inside it.
  const auto rank = static_cast<int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_)));
  int64_t seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins_[static_cast<size_t>(i)];
    if (seen >= std::max<int64_t>(rank, 1)) return (i + 0.5) * kBinMs;
  }
  return kBins * kBinMs;
}

std::string PacingReport::Line() const {
  char line[128];
  std::snprintf(line, sizeof line, "%lld frames, mean %.2f ms, median %.2f ms, p99 %.2f ms",
                static_cast<long long>(count_), MeanMs(), PercentileMs(0.5), PercentileMs(0.99));
  return line;
}
