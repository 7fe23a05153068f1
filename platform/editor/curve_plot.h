#pragma once
#include <vector>

#include "platform/core/easing_curve.h"

// A curve drawn as keys on a plot, edited in place: drag a key to move it (its time kept
// between its neighbours'), double-click the plot to add a key there, right-click a key to
// delete it (the last one stays). Call Draw inside a window.
class CurvePlot {
 public:
  struct Area {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // on screen
    float t0 = 0, t1 = 1, v0 = 0, v1 = 1;          // the times and values it spans
  };

  // True when keys changed this frame (every frame of a drag).
  bool Draw(const char* id, std::vector<EasingCurve::Key>& keys, float width, float height);
  bool Dragging() const { return dragging_ >= 0; }
  const Area& LastArea() const { return area_; }
  // Where a time and value show on the plot last drawn.
  float X(float t) const { return area_.minX + (t - area_.t0) / (area_.t1 - area_.t0) * (area_.maxX - area_.minX); }
  float Y(float v) const { return area_.maxY - (v - area_.v0) / (area_.v1 - area_.v0) * (area_.maxY - area_.minY); }

 private:
  int dragging_ = -1;
  Area area_;
};
