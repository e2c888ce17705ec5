#pragma once
// A linked GLSL program. Sources are written once for GL 3.3 core and GLES 3.0; the version line
// is prepended here.
#include <string>

namespace engine::gl {

// Whether a GL context is current on this thread. GL objects die with their context, so
// destructors that run after the window closed (at exit) skip their deletes instead of calling
// into no context.
bool HasCurrentContext();

class GlProgram {
 public:
  // Where linked programs are kept between runs ("shader-<name>.cache", keyed by the driver and
  // the sources): one read back skips the driver's compiler, the largest part of building the
  // first program. Empty (the default): none kept. Not in the browser, which has no binaries.
  static void SetBinaryFolder(std::string folder);

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False (with the compiler's message logged under `name`) when it does not build.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody);
  unsigned Id() const { return id_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace engine::gl
