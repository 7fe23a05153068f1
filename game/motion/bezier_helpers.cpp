#include "game/motion/bezier_helpers.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// Half the float spacing just below 1 (2^-25): a larger step always moves a sum below 1 on.
constexpr float kMinIncrement = 1.0f / 33554432.0f;

struct Segment {
  Vec3 p0, p1, p2, p3;
};

Vec3 PositionOf(const SceneNode* node) { return node ? node->Position() : Vec3(0, 0, 0); }

// A handle the node lacks reads as the node itself.
Vec3 HandleOf(const SceneNode* node, int index) {
  const SceneNode* handle = node ? node->GetChild(index) : nullptr;
  return handle ? handle->Position() : PositionOf(node);
}

Segment ReadSegment(const SceneNode* a, const SceneNode* b) {
  return {PositionOf(a), HandleOf(a, 1), HandleOf(b, 0), PositionOf(b)};
}

void LogIfNotACurveNode(const SceneNode* node) {
  if (node && node->ChildCount() < 2) logging::Info(node->Object().name);
}

Vec3 PointAt(const Segment& s, float t) {
  const float u = 1 - t;
  return u * u * u * s.p0 + 3 * u * u * t * s.p1 + 3 * u * t * t * s.p2 + t * t * t * s.p3;
}
}  // namespace

Vec3 ExtensionMethod::GetPoint(const SceneNode* node1, const SceneNode* node2, float t1) {
  LogIfNotACurveNode(node1);
  LogIfNotACurveNode(node2);
  return PointAt(ReadSegment(node1, node2), t1);
}

float ExtensionMethod::GetBezierDistance(const SceneNode* node1, const SceneNode* node2) {
  // Whole-number steps, so that all 20 chords are counted: a float sum of 0.05 overshoots
  // 0.95 and would leave the last twentieth out.
  constexpr int kChords = 20;
  const Segment s = ReadSegment(node1, node2);
  float sum = 0;
  Vec3 from = PointAt(s, 0);
  for (int i = 1; i <= kChords; ++i) {
    const Vec3 to = PointAt(s, static_cast<float>(i) / kChords);
    sum += glm::length(to - from);
    from = to;
  }
  return sum;
}

Vec3 ExtensionMethod::GetTangent(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t1) {
  // One third of the derivative: only its direction is used.
  const float u = 1 - t1;
  const Vec3 d = -u * u * p0 + (3 * u * u - 2 * u) * p1 + (2 * t1 - 3 * t1 * t1) * p2 + t1 * t1 * p3;
  const float length = glm::length(d);
  return length > 0.00001f ? d / length : Vec3(0, 0, 0);
}

Vec3 ExtensionMethod::GetNormal(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t, Vec3 upAxisRef) {
  const Vec3 tangent = GetTangent(p0, p1, p2, p3, t);
  const Vec3 side = glm::cross(tangent, upAxisRef);
  return glm::cross(tangent, side);  // neither product is normalized
}

Quat ExtensionMethod::GetOrientation(const SceneNode* t1, const SceneNode* t2, float t,
                                     Vec3 upAxisRef) {
  const Segment s = ReadSegment(t1, t2);
  const Vec3 tangent = GetTangent(s.p0, s.p1, s.p2, s.p3, t);
  const Vec3 normal = GetNormal(s.p0, s.p1, s.p2, s.p3, t, upAxisRef);
  return math::LookRotation(tangent, normal);
}

float ExtensionMethod::ClampAngle(float angle, float from, float to) {
  if (angle < 0) angle += 360;
  if (angle > 180) return std::fmax(angle, from + 360);
  return std::fmin(angle, to);
}

std::vector<Vec3> ExtensionMethod::GetPointsFromCurve(std::span<SceneNode* const> curvePath,
                                                      float increment) {
  std::vector<Vec3> points;
  if (curvePath.empty()) return points;
  // Refused: an increment of 0 or less never reaches 1, and neither does one of half the float
  // spacing below 1 or less, where the sum stalls.
  if (!(increment > kMinIncrement)) {
    char message[96];
    std::snprintf(message, sizeof message, "GetPointsFromCurve: increment must be greater than 0, got %g%s",
                  static_cast<double>(increment), increment > 0 ? " (too small to reach 1)" : "");
    logging::Warn(message);
    return points;
  }
  points.push_back(PositionOf(curvePath[0]));
  for (size_t i = 0; i + 1 < curvePath.size(); ++i) {
    float lerp = 0;
    while (lerp < 1) {
      lerp = math::Clamp01(lerp + increment);
      points.push_back(GetPoint(curvePath[i], curvePath[i + 1], lerp));
    }
  }
  return points;
}

FrameTask ExtensionMethod::MoveObjectOnCurveWithoutRotation(SceneNode* obj, SceneNode* pt1,
                                                            SceneNode* pt2, float speed) {
  if (!obj || !pt1 || !pt2) co_return;
  const World& world = obj->Object().GetWorld();
  float lerp = 0;
  do {
    // Not clamped: the last moving frame may show the cubic's extension beyond pt2.
    lerp += TimeOf(world).deltaTime * speed;
    obj->SetPosition(GetPoint(pt1, pt2, lerp));
    co_await EndOfFrame{};
  } while (lerp < 1);
  obj->SetPosition(pt2->Position());
}

FrameTask ExtensionMethod::MoveObjectOnCurveWithRotation(SceneNode* obj, SceneNode* pt1,
                                                         SceneNode* pt2, Vec3 upAxis, float speed) {
  if (!obj || !pt1 || !pt2) co_return;
  const World& world = obj->Object().GetWorld();
  float lerp = 0;
  do {
    lerp += TimeOf(world).deltaTime * speed;
    obj->SetPosition(GetPoint(pt1, pt2, lerp));
    obj->SetRotation(GetOrientation(pt1, pt2, lerp, upAxis));
    co_await EndOfFrame{};
  } while (lerp < 1);
  // Only the position snaps; the rotation keeps the last moving frame's.
  obj->SetPosition(pt2->Position());
}
