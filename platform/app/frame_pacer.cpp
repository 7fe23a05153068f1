#include "platform/app/frame_pacer.h"

#include <algorithm>

namespace {
// A sleeping loop wakes at the due time or a little after; a turn this close before it is on time.
constexpr double kSleepSlack = 0.001;
// How fast the refresh estimate follows the turns: a tenth of each new interval.
constexpr double kRefreshFollow = 0.1;
}  // namespace

FramePacer::FramePacer(double framesPerSecond, bool displayDriven) : displayDriven_(displayDriven) {
  SetRate(framesPerSecond);
}

void FramePacer::SetRate(double framesPerSecond) {
  const double period = 1.0 / std::clamp(framesPerSecond, 1.0, 1000.0);
  if (period != period_) started_ = false;
  period_ = period;
}

double FramePacer::Slack() const {
  if (!displayDriven_) return kSleepSlack;
  // Until the display's rate is known (or on one as slow as the game), a quarter of a frame.
  return refresh_ > 0 ? 0.5 * refresh_ : 0.25 * period_;
}

bool FramePacer::Due(double now) {
  if (lastTurn_ >= 0) {
    // Turns a frame or more apart are dropped refreshes or a slow display, not its rate.
    const double interval = now - lastTurn_;
    if (interval > 0 && interval < period_)
      refresh_ = refresh_ > 0 ? refresh_ + (interval - refresh_) * kRefreshFollow : interval;
  }
  lastTurn_ = now;
  if (!started_) {
    started_ = true;
    next_ = now + period_;
    return true;
  }
  if (now < next_ - Slack()) return false;
  next_ += period_;
  if (next_ <= now) next_ = now + period_;  // a whole frame behind: skip, do not catch up
  return true;
}

double FramePacer::Wait(double now) const { return started_ ? std::max(0.0, next_ - now) : 0.0; }

void FramePacer::Restart() {
  started_ = false;
  lastTurn_ = -1;
}
