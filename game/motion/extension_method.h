#pragma once
// The game's library of motion and effect routines and small helpers, one namespace spread
// over a header per concept, so that callers write ExtensionMethod::MoveObject(...) wherever
// the function lives.
#include "game/motion/bezier_helpers.h"
#include "game/motion/core_tweens.h"
#include "game/motion/material_fades.h"
#include "game/motion/small_helpers.h"
#include "game/motion/transform_tweens.h"
