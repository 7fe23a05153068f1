#pragma once
#include <array>
#include <cstdint>
#include <string>

// The spacing of a run's game frames on the wall clock: mean, median and 99th percentile of
// the time between one frame's start and the next. Intervals go into fixed bins of a tenth of a
// millisecond (longer ones into the last), so a run of any length costs no memory per frame.
class PacingReport {
 public:
  // A frame started at `now` (seconds of a steady clock).
  void FrameStarted(double now);
  // The next interval is not counted (a pause, a level load).
  void Break() { last_ = -1; }

  int64_t Count() const { return count_; }
  double MeanMs() const { return count_ ? sumMs_ / static_cast<double>(count_) : 0; }
  // The interval below which the fraction `p` of the intervals lie, to a bin's width.
  double PercentileMs(double p) const;
  // "N frames, mean X ms, median Y ms, p99 Z ms"
  std::string Line() const;

 private:
  static constexpr double kBinMs = 0.1;
  static constexpr int kBins = 5000;  // up to half a second
  std::array<uint32_t, kBins> bins_{};
  int64_t count_ = 0;
  double sumMs_ = 0;
  double last_ = -1;
};
