#pragma once
// The browser build has no libepoxy: WebGL2 is GLES 3.0 with every entry point linked directly.
// These stand in for the two queries the renderer makes of libepoxy.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
