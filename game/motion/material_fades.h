#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

// Material colour and float fades and UI fades.
namespace ExtensionMethod {}  // namespace ExtensionMethod
