#include "gl_objects.h"

#include <epoxy/gl.h>

namespace {

// Names of one kind alive between 1 and the next name the driver would hand out (asked for
// and given back), so names that only grow over the reloads are still all seen.
template <class Gen, class Del, class Is>
size_t Count(Gen gen, Del del, Is is) {
  GLuint next = 0;
  gen(1, &next);
  del(1, &next);
  size_t live = 0;
  for (GLuint n = 1; n < next; ++n) live += is(n) == GL_TRUE;
  return live;
}

}  // namespace

size_t LiveGlObjects() {
  size_t live = Count(glGenTextures, glDeleteTextures, glIsTexture) + Count(glGenBuffers, glDeleteBuffers, glIsBuffer) +
                Count(glGenVertexArrays, glDeleteVertexArrays, glIsVertexArray) +
                Count(glGenFramebuffers, glDeleteFramebuffers, glIsFramebuffer) +
                Count(glGenRenderbuffers, glDeleteRenderbuffers, glIsRenderbuffer);
  // Programs and shaders share one namespace.
  const GLuint next = glCreateShader(GL_VERTEX_SHADER);
  glDeleteShader(next);
  for (GLuint n = 1; n < next; ++n) live += (glIsProgram(n) == GL_TRUE) + (glIsShader(n) == GL_TRUE);
  return live;
}
