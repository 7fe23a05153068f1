#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

class EasingCurve;
class RectTransform;
class SceneNode;

// Further transform tweens: moves with an arc, presses, pops, squeezes, bounces, shakes and
// turns about a point. Like the basic tweens they only store their arguments when called and
// run once started; each write is followed by a wait for the end of the frame. A null node ends
// the task at once, a null curve reads as the plain progress.
namespace ExtensionMethod {

// Moves obj in world space to final, each axis along its own curve with an arc of height on
// that axis, and turns it to finalRot with the plain progress; then snaps and sets its flag.
FrameTask MoveObjectXYZ(SceneNode* obj, Vec3 final, Quat finalRot, float speed, bool isActive,
                        const EasingCurve* moveCurveX, const EasingCurve* moveCurveY,
                        const EasingCurve* moveCurveZ, Vec3 height);
// Half-waves of the local scale along dir around the uniform base originScale.x, times of them.
FrameTask Squeeze(SceneNode* trans, Vec3 originScale, Vec3 dir, float amp, float speed, int times);
// Moves a UI element's anchored position to (final.x, final.y) along the curve, then sets its flag.
FrameTask MoveAnchorPos(RectTransform* obj, Vec3 final, float speed, bool isActive,
                        const EasingCurve* moveCurve);
// Waits, grows the node from nothing to its present scale along popCurve, waits again, then
// sets its flag (restoring the scale when it is hidden).
FrameTask PopObj(SceneNode* obj, const EasingCurve* popCurve, float speed, float startWaitTime,
                 float endWaitTIme, bool isActive);
// Sinks the node along its parent's -z by up to amplitude and back, at most 5 units a second.
FrameTask ButtonPressed(SceneNode* obj, float amplitude, float speed);
// Like ButtonPressed along -dir, each step measured from orgLocalPos.
FrameTask ButtonPressedWithDirection(SceneNode* obj, Vec3 orgLocalPos, Vec3 dir, float amplitude,
                                     float speed);
// maxCycles waves of the local scale in maxCycles / speed seconds, the k-th of height / k.
FrameTask Bounce(SceneNode* obj, int maxCycles, float speed, float height);
// maxCycles waves of turning about the node's own axes, the k-th of maxAngle / k degrees.
FrameTask Shake(SceneNode* obj, int maxCycles, float speed, float maxAngle, Vec3 rotAxis);
// cycles turns about (cenObj's position, or the origin) - pivot, each of a fixed number of
// frames; then puts trans at its parent's origin with zero local angles.
FrameTask RotateAround(SceneNode* trans, Vec3 pivot, float speed, Vec3 axis, int cycles,
                       SceneNode* cenObj);

}  // namespace ExtensionMethod
