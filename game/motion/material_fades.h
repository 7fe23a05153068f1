#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

class Image;
class SceneNode;
class Text;

// Material colour and float fades and UI fades. Like the basic tweens they only store their
// arguments when called and run once started; they write the renderer's own material instance.
// A null node or image, or a node without a mesh renderer, ends the task at once.
namespace ExtensionMethod {

// A linear ramp of the material float "_Flash" from 0 to maxFlash, then a drop to 0.
FrameTask BlinkFlashModu(SceneNode* obj, float speed, float maxFlash);
// A pulse of the material float "_Emission" up by inc and back to its value at the start.
// inc comes before speed here.
FrameTask BlinkEmission(SceneNode* obj, float inc, float speed);
// A pulse of the material colour "_Color" from startCol towards white and back.
FrameTask BlinkTint(SceneNode* obj, Rgba startCol, float speed);
// Runs the image's alpha from init to final, keeping its colour, then sets its active flag.
// The image is not activated first.
FrameTask FadeOutScreen(Image* img, float init, float final, float speed, bool isActive);
// Runs the image's fill amount from init to final in allowedTime seconds, one step a frame,
// with the percentage on txt (if given), which is hidden when the meter ends at 100 per cent.
FrameTask FillImageMeter(Image* img, float init, float final, float allowedTime, Text* txt);

}  // namespace ExtensionMethod
