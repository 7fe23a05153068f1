#pragma once
#include "platform/core/math.h"
#include "platform/scene/frame_task.h"

// Bezier curves through a node's children and movers along them.
namespace ExtensionMethod {}  // namespace ExtensionMethod
