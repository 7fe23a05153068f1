#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

// Further transform tweens: turns, swings, shakes and moves along paths.
namespace ExtensionMethod {}  // namespace ExtensionMethod
