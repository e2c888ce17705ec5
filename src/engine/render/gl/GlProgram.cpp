/*
 * Turns a vertex and a fragment shader body into one linked GL program. Build compiles both
 * stages, links them and logs what fails; Uniform and Use have a program to work on only after it
 * succeeds. The GL calls need a current context, which the destructor checks for itself.
 */
#include "engine/render/gl/GlProgram.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

// Phone builds define SPINRACE_GLES; the shader bodies are the same.
#ifdef SPINRACE_GLES
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n";
#else
// GLSL wants the version line first, so it leads the source and the bodies carry none.
constexpr const char* kHeader =
    "#version 330 core\n"
    "precision highp float;\n";
#endif

GLuint Compile(const char* name, GLenum type, const char* body) {
  const GLuint shader = glCreateShader(type);
  const char* parts[] = {kHeader, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log::Error("Render: shader \"{0}\" ({1}) does not compile: {2}", name,
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool HasCurrentContext() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

GlProgram::~GlProgram() {
  if (id_ && HasCurrentContext()) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  // Both stages compile before either is checked, so one Build logs the errors of both.
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // The linked program keeps what it needs; attached shaders are only marked here and go with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(id_, sizeof info, nullptr, info);
    log::Error("Render: shader \"{0}\" does not link: {1}", name, info);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

// Gives -1 for a name the linked program does not use; GL ignores values set at -1.
int GlProgram::Uniform(const char* name) const {
  return glGetUniformLocation(id_, name);
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

}  // namespace engine::gl
