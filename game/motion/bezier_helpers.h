#pragma once
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

class SceneNode;

// Cubic Bezier curves laid out as chains of nodes. A curve node's child 0 is its incoming
// handle, child 1 its outgoing handle; the segment from A to B has the control points A,
// A's child 1, B's child 0 and B, read afresh (in world space) at every call.
//
// A missing handle reads as its node's own position and a null node as the origin, so a
// badly built curve gives a defined (flattened) curve instead of a read past the children.
namespace ExtensionMethod {

// The point at t1 (not clamped: outside 0 .. 1 the cubic extends beyond its ends). Logs the
// bare name of either node that has fewer than two children, node1 first.
Vec3 GetPoint(const SceneNode* node1, const SceneNode* node2, float t1);
// The length of the polyline of 20 even chords over the whole segment.
float GetBezierDistance(const SceneNode* node1, const SceneNode* node2);
// The unit direction of the curve through p0 .. p3 at t1, or zero where it has none.
Vec3 GetTangent(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t1);
// T x (T x upAxisRef) for the unit tangent T: the part of upAxisRef across the curve, reversed.
Vec3 GetNormal(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t, Vec3 upAxisRef);
// Forward along the tangent, up toward the normal (so away from upAxisRef).
Quat GetOrientation(const SceneNode* t1, const SceneNode* t2, float t, Vec3 upAxisRef);
// Clamps a euler angle in degrees (0 .. 360 or negative) into from .. to around 0.
float ClampAngle(float angle, float from, float to);
// The chain's first node, then every segment's points at increment, 2 x increment, ... up
// to its end node. Refuses (logs and returns an empty list) an increment of 0 or less, or one
// too small to ever reach 1.
std::vector<Vec3> GetPointsFromCurve(std::span<SceneNode* const> curvePath, float increment);
// Moves obj along the segment in about 1 / speed seconds, then snaps it onto pt2.
FrameTask MoveObjectOnCurveWithoutRotation(SceneNode* obj, SceneNode* pt1, SceneNode* pt2,
                                           float speed);
// The same, turning obj along the curve with GetOrientation; the snap leaves the rotation.
FrameTask MoveObjectOnCurveWithRotation(SceneNode* obj, SceneNode* pt1, SceneNode* pt2,
                                        Vec3 upAxis, float speed);

}  // namespace ExtensionMethod
