#pragma once
#include <string>

// The GLSL sources: one text for GL 3.3 core and GLES 3.0 / WebGL2, behind a version header.
// Every sampler and float has a precision, and only formats both have are sampled.
namespace gl_shaders {
std::string Header(bool gles);
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sky's gradient, put in front of the scene and sky fragment sources (fog fades
// into it).
extern const char* const kBackdrop;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
}  // namespace gl_shaders
