#pragma once

// Paces a game that runs at a fixed rate on a loop that turns at another: a display's refresh
// (the browser's animation frames, a swap that waits for vsync) or as fast as the machine goes
// (a virtual display without vsync, which the loop slows by sleeping until the next frame).
//
// Frames are due on a fixed schedule, one period apart from the first. A loop turn that comes
// before the next due time runs no game frame; one that comes later runs one and the schedule
// stays where it was, so a late frame is made up by the next coming sooner and the rate stays
// exact. A loop more than a whole period behind (a stall, a slow machine) starts the schedule
// again from now: frames are skipped, never run faster to catch up.
//
// On a display-driven loop a turn that comes within half a refresh of the due time counts as on
// time, so that a 60 Hz display runs a frame every second refresh rather than drifting between
// one and three of them; the refresh interval is learnt from the turns themselves.
class FramePacer {
 public:
  FramePacer(double framesPerSecond, bool displayDriven);
  void SetRate(double framesPerSecond);
  double Period() const { return period_; }

  // One turn of the loop at `now` (seconds of a steady clock): true when a game frame runs now.
  bool Due(double now);
  // Seconds until the next frame is due (0 once it is): how long a loop that can sleep should.
  double Wait(double now) const;
  // The next turn starts the schedule again (after a pause: the time away is not made up).
  void Restart();

 private:
  double Slack() const;

  double period_;
  bool displayDriven_;
  bool started_ = false;
  double next_ = 0;
  double lastTurn_ = -1;
  double refresh_ = 0;  // the display's refresh interval as the turns show it; 0 until seen
};
