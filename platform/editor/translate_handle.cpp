/*
 * Runs the move handle as a small state machine: while idle, Update hit-tests the pointer; a press
 * stores the object's position and the grabbed point, and each later frame computes the new
 * position from those two, so rounding and snapping do not build up. HitTest and Draw size their
 * shapes with the same Length and fractions, so the two must change together. Update finds a press
 * by comparing with its previous call, so it also has to run while the button is up.
 */
#include "platform/editor/translate_handle.h"

#include <imgui.h>

#include <cmath>

#include "platform/render/camera.h"

namespace {

const Vec3 kAxes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
const ImU32 kColors[4] = {IM_COL32(235, 70, 70, 255), IM_COL32(90, 210, 90, 255), IM_COL32(80, 130, 245, 255),
                          IM_COL32(240, 200, 60, 150)};
constexpr float kPickPoints = 9;  // how near the pointer must come to an arrow

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of no length is measured as the point a, which also avoids dividing by zero.
  const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// The parameter along the line p + t*e nearest the ray o + s*d (both directions unit length).
bool ClosestOnLine(Vec3 p, Vec3 e, Vec3 o, Vec3 d, float& t) {
  const Vec3 w = p - o;
  const float b = glm::dot(e, d), dd = glm::dot(e, w), ee = glm::dot(d, w);
  // For unit directions this is the squared sine of the angle between them; near zero the division
  // would throw t far along the axis.
  const float denom = 1 - b * b;
  if (denom < 1e-5f) return false;  // looking along the axis
  t = (b * ee - dd) / denom;
  return true;
}

bool OnPlane(float y, Vec3 o, Vec3 d, Vec3& at) {
  if (std::abs(d.y) < 1e-5f) return false;
  const float s = (y - o.y) / d.y;
  // The plane is met behind the ray's origin, as when looking up from above it.
  if (s < 0) return false;
  at = o + d * s;
  return true;
}

ImVec2 Im(Vec2 v) { return ImVec2(v.x, v.y); }

}  // namespace

float TranslateHandle::Length(const ScreenView& view, Vec3 position) {
  const Vec3 s = view.camera->WorldToScreenPoint(position);
  // With s.z of 10 the arrows are 1.5 units long; the floor keeps the length positive when s.z is
  // zero or less.
  return std::max(0.01f, s.z) * 0.15f;
}

TranslateHandle::Part TranslateHandle::HitTest(const ScreenView& view, Vec3 position, Vec2 pointer) const {
  const float len = Length(view, position);
  Vec2 c;
  if (!view.Project(position, c)) return kNone;
  // The square first: it sits between the x and z arrows.
  Vec3 o, d, at;
  view.Ray(pointer, o, d);
  if (OnPlane(position.y, o, d, at)) {
    const Vec3 local = at - position;
    if (local.x >= len * 0.2f && local.x <= len * 0.45f && local.z >= len * 0.2f && local.z <= len * 0.45f)
      return kPlane;
  }
  Part best = kNone;
  float bestDist = kPickPoints;
  for (int a = 0; a < 3; ++a) {
    Vec2 tip;
    if (!view.Project(position + kAxes[a] * len, tip)) continue;
    const float dist = SegmentDistance(pointer, c, tip);
    // Starting from kPickPoints, a strict comparison leaves ties with the earlier axis and ignores
    // arrows 9 points away or more.
    if (dist < bestDist) {
      bestDist = dist;
      best = static_cast<Part>(a);
    }
  }
  return best;
}

bool TranslateHandle::Grab(const ScreenView& view, Vec2 pointer, Vec3& at) const {
  Vec3 o, d;
  view.Ray(pointer, o, d);
  if (hot_ == kPlane) return OnPlane(start_.y, o, d, at);
  float t = 0;
  if (!ClosestOnLine(start_, kAxes[hot_], o, d, t)) return false;
  at = start_ + kAxes[hot_] * t;
  return true;
}

bool TranslateHandle::Update(const ScreenView& view, Vec3 position, Vec2 pointer, bool down, bool snap,
                             float grid, Vec3& moved) {
  const bool pressed = down && !wasDown_;
  wasDown_ = down;
  if (!down) dragging_ = false;
  if (!dragging_) {
    // During a drag this is skipped, so the grabbed part stays hot when the pointer slides off it.
    hot_ = HitTest(view, position, pointer);
    if (!pressed || hot_ == kNone) return false;
    start_ = position;
    // wasDown_ is already set, so after a failed grab the button must be released before another
    // try.
    if (!Grab(view, pointer, grab_)) return false;
    dragging_ = true;
  }
  Vec3 at;
  if (!Grab(view, pointer, at)) return false;
  moved = start_ + (at - grab_);
  for (int a = 0; a < 3; ++a) {
    const bool axisMoves = hot_ == kPlane ? a != 1 : a == hot_;
    if (!axisMoves) {
      moved[a] = start_[a];
    } else if (snap && grid > 0) {
      // The coordinate itself is snapped, not the distance moved: with grid 0.5, 1.3 becomes 1.5.
      moved[a] = std::round(moved[a] / grid) * grid;
    }
  }
  return true;
}

void TranslateHandle::Draw(ImDrawList& list, const ScreenView& view, Vec3 position) const {
  const float len = Length(view, position);
  Vec2 c;
  if (!view.Project(position, c)) return;
  Vec2 q[4];
  const Vec3 corners[4] = {Vec3(0.2f, 0, 0.2f), Vec3(0.45f, 0, 0.2f), Vec3(0.45f, 0, 0.45f), Vec3(0.2f, 0, 0.45f)};
  bool square = true;
  for (int i = 0; i < 4; ++i) square = square && view.Project(position + corners[i] * len, q[i]);
  if (square)
    list.AddQuadFilled(Im(q[0]), Im(q[1]), Im(q[2]), Im(q[3]), hot_ == kPlane ? IM_COL32(255, 255, 160, 200) : kColors[3]);
  for (int a = 0; a < 3; ++a) {
    Vec2 tip;
    if (!view.Project(position + kAxes[a] * len, tip)) continue;
    const ImU32 col = hot_ == a ? IM_COL32(255, 255, 160, 255) : kColors[a];
    list.AddLine(Im(c), Im(tip), col, 3);
    // A tip within a point of the centre gives no usable direction, so the arrowhead then points
    // right.
    const Vec2 dir = glm::length(tip - c) > 1 ? glm::normalize(tip - c) : Vec2(1, 0);
    const Vec2 side(-dir.y, dir.x);
    list.AddTriangleFilled(Im(tip + dir * 10.0f), Im(tip + side * 5.0f), Im(tip - side * 5.0f), col);
  }
}
