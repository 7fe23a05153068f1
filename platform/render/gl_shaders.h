#pragma once
#include <string>

// The GLSL sources, written once for GL 3.3 core and GLES 3.0: the version line (and the
// precision line GLES needs) is put in front at run time.
namespace gl_shaders {
std::string Header(bool gles);
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
}  // namespace gl_shaders
