#pragma once
#include "platform/core/math.h"
#include "platform/editor/screen_view.h"

struct ImDrawList;

// The move handle on the selected object: an arrow per world axis and a square for the ground
// plane (x and z), dragged with the pointer. A drag moves the object along the arrow by where
// the pointer's ray comes closest to the axis, or over the plane by where the ray meets it,
// each moved coordinate snapped to the grid step unless snapping is off.
class TranslateHandle {
 public:
  enum Part { kNone = -1, kX = 0, kY = 1, kZ = 2, kPlane = 3 };

  // One frame of the pointer (tools' points). Returns true while a drag moves the object and
  // sets moved to its new world position.
  bool Update(const ScreenView& view, Vec3 position, Vec2 pointer, bool down, bool snap, float grid,
              Vec3& moved);
  void Draw(ImDrawList& list, const ScreenView& view, Vec3 position) const;

  Part Hot() const { return hot_; }  // under the pointer, or being dragged
  bool Dragging() const { return dragging_; }
  // The arrows' length in the world at that position: a constant size on screen.
  static float Length(const ScreenView& view, Vec3 position);

 private:
  Part HitTest(const ScreenView& view, Vec3 position, Vec2 pointer) const;
  // Where along the axis (from start) or on the plane the pointer's ray lands.
  bool Grab(const ScreenView& view, Vec2 pointer, Vec3& at) const;

  Part hot_ = kNone;
  bool dragging_ = false;
  bool wasDown_ = false;
  Vec3 start_{0, 0, 0};  // the object's position when the drag began
  Vec3 grab_{0, 0, 0};   // where the ray landed then
};
