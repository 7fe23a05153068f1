#pragma once
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/frame_task.h"

class CanvasGroup;
class EasingCurve;
class SceneNode;

// The basic tweens of the game's library. Every tween only stores its arguments when called;
// it runs once started on a behaviour (or awaited inside a task). Each step advances its
// progress by speed x frame delta time, applies it and waits for the end of the frame; a null
// node or group ends the task at once, a null curve reads as the plain progress.
namespace ExtensionMethod {

// Moves obj in world space to final along moveCurve and turns it to finalRot with the plain
// progress; then sets its active flag and destroys it if asked.
FrameTask MoveObject(SceneNode* obj, Vec3 final, Quat finalRot, float speed, bool isActive,
                            const EasingCurve* moveCurve, bool destroy);
// Swings a node about rotAxis by setting its local euler angles absolutely (any other local
// rotation is replaced during the swing); activates the node first.
FrameTask Swing(SceneNode* transform, Vec3 rotAxis, float maxAngle, float speed, const EasingCurve* animCurve);
// A pulse of the local scale up to orgScale x (1 + inc) and back to orgScale.
FrameTask BlewUpScale(SceneNode* obj, Vec3 orgScale, float inc, float speed);

// One flash of the material float "_Flash" of obj's renderer, up to maxFlash and back to 0.
FrameTask BlinKFlash(SceneNode* obj, float speed, float maxFlash);
// Activates the group, runs its alpha along the curve, then sets its active flag to visible.
FrameTask OpenCanvasGroup(CanvasGroup* canvasGroup, float speed, bool visible,
                                 const EasingCurve* curve);

}  // namespace ExtensionMethod
