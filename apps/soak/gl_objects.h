#pragma once
#include <cstddef>

// GL objects alive in the current context (textures, buffers, vertex arrays, framebuffers,
// renderbuffers, programs, shaders), found by asking the driver about every name below the
// next one it would hand out: a leak of one object per level shows as a growing count. Only
// with a current context.
size_t LiveGlObjects();
