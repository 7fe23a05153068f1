/*
 * Compiles a vertex and a fragment shader, links them into one program and hands GL's log back as
 * text when a step fails. Failed steps delete what they created, so a failed Build leaves no
 * shader or program behind.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

namespace {

GLuint Compile(GLenum kind, const std::string& header, const char* body, std::string& error) {
  const GLuint s = glCreateShader(kind);
  const char* parts[] = {header.c_str(), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed character, so the log reads as an empty string when GL has none.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& header, const char* vertex, const char* fragment,
                      std::initializer_list<std::pair<uint32_t, const char*>> attributes, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  for (const auto& [slot, name] : attributes) glBindAttribLocation(id_, slot, name);
  glLinkProgram(id_);
  // Shaders attached to a program are only marked for deletion and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the program again.
    id_ = 0;
    return false;
  }
  return true;
}

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
