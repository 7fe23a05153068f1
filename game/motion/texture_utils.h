#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

// Texture read-back and resampling.
namespace ExtensionMethod {}  // namespace ExtensionMethod
