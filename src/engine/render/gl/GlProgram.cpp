/*
 * Turns a vertex and a fragment body into a linked GL program. Build first tries a binary kept on
 * disk by an earlier run and otherwise compiles and links the sources, then saves the result for
 * the next run. Binaries are used only when SetBinaryFolder has named a folder before Build and
 * the driver offers a binary format; Emscripten builds leave this out. Build needs a current GL
 * context.
 */
#include "engine/render/gl/GlProgram.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"

namespace engine::gl {
namespace {

// Phone builds define SPINRACE_GLES; the shader bodies are the same.
#ifdef SPINRACE_GLES
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n";
#else
constexpr const char* kHeader =
    "#version 330 core\n"
    "precision highp float;\n";
#endif

GLuint Compile(const char* name, GLenum type, const char* body) {
  const GLuint shader = glCreateShader(type);
  // GLSL wants #version before anything else, so the header goes first and the bodies must not
  // carry their own.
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

std::string& BinaryFolder() {
  // A function-local static exists by its first use, whatever the order of static initialisation.
  static std::string folder;
  return folder;
}

#ifndef __EMSCRIPTEN__
constexpr std::string_view kBinaryKind = "gl program 1";

std::string BinaryFile(const char* name) {
  std::string file = BinaryFolder() + "/shader-";
  // Spaces become hyphens: "soft dot" gives shader-soft-dot.cache in the folder.
  for (const char* c = name; *c; ++c) file += *c == ' ' ? '-' : *c;
  return file + ".cache";
}

// A binary is good only for the driver that made it, and only for these sources.
uint64_t BinaryKey(const char* vertexBody, const char* fragmentBody) {
  std::string inputs;
  for (const GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
    if (const auto* text = reinterpret_cast<const char*>(glGetString(what))) inputs += text;
  // The separator marks where the vertex body ends, so text moved from one body to the other
  // changes the key.
  for (const char* part : {kHeader, vertexBody, "\n--\n", fragmentBody}) inputs += part;
  return HashBytes(inputs);
}

bool CanKeepBinaries() {
  if (BinaryFolder().empty() || !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  GLint formats = 0;
  // A driver may list the extension and still offer no formats, in which case nothing could be
  // saved or loaded.
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// The program kept by an earlier run, linked; 0 when there is none or the driver refuses it.
GLuint LoadBinary(const std::string& file, uint64_t key) {
  const CacheRead read = ReadCacheFile(file, kBinaryKind, key, size_t{8} << 20);
  if (read.status == CacheRead::Status::kDamaged)
    log::Warning("Render: shader cache \"{0}\" is damaged ({1}); building from source", file,
                 read.reason);
  else if (read.status == CacheRead::Status::kStale)
    log::Info("Render: shader cache \"{0}\" is out of date ({1}); building from source", file,
              read.reason);
  CacheReader in(read.payload);
  uint32_t format = 0;
  // The payload is the binary format number followed by the driver's bytes. It is read only when
  // the cache status is good; any other status makes Build compile from source.
  if (read.status != CacheRead::Status::kOk || !in.Read(format)) return 0;
  const std::string_view binary = std::string_view(read.payload).substr(sizeof format);
  const GLuint id = glCreateProgram();
  glProgramBinary(id, format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok) return id;
  // An updated driver may turn down its own old binaries: not a fault.
  log::Info("Render: the driver did not take shader cache \"{0}\"; building from source", file);
  glDeleteProgram(id);
  return 0;
}

void SaveBinary(GLuint id, const std::string& file, uint64_t key) {
  GLint length = 0;
  glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  // Room for the format is left at the front, so the driver writes its bytes straight behind it.
  // The format is known only after that call and is filled in last: a 1000-byte binary gives a
  // payload of 1004.
  std::string payload(sizeof(uint32_t) + static_cast<size_t>(length), '\0');
  GLenum format = 0;
  glGetProgramBinary(id, length, nullptr, &format, payload.data() + sizeof(uint32_t));
  std::string head;
  AppendCacheField(head, static_cast<uint32_t>(format));
  payload.replace(0, head.size(), head);
  // A failed write costs only the next run's head start; the program in hand stays usable.
  if (const std::string fault = WriteCacheFile(file, kBinaryKind, key, payload); !fault.empty())
    log::Warning("Render: shader cache \"{0}\" could not be written: {1}", file, fault);
}
#endif

}  // namespace

void GlProgram::SetBinaryFolder(std::string folder) {
  BinaryFolder() = std::move(folder);
}

bool HasCurrentContext() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

GlProgram::~GlProgram() {
  // Deleting needs a current context, so a program that outlives its context makes no GL call
  // here.
  if (id_ && HasCurrentContext()) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody) {
#ifndef __EMSCRIPTEN__
  const bool keep = CanKeepBinaries();
  const uint64_t key = keep ? BinaryKey(vertexBody, fragmentBody) : 0;
  // LoadBinary returns 0 on failure, which leaves id_ empty for the build from source below.
  if (keep && (id_ = LoadBinary(BinaryFile(name), key)) != 0) return true;
#endif
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  // Both stages are compiled before this test, so one run logs the errors of both. The one that
  // did compile is deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
#ifndef __EMSCRIPTEN__
  // The hint acts at link time, so it has to come before glLinkProgram.
  if (keep) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion and go when the program does, so no handles need
  // keeping.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(id_, sizeof info, nullptr, info);
    log::Error("Render: shader \"{0}\" does not link: {1}", name, info);
    glDeleteProgram(id_);
    // Zeroed so that the destructor does not delete the same id again.
    id_ = 0;
    return false;
  }
#ifndef __EMSCRIPTEN__
  if (keep) SaveBinary(id_, BinaryFile(name), key);
#endif
  return true;
}

int GlProgram::Uniform(const char* name) const {
  // Gives -1 for a name that is unknown or that the linker dropped as unused; glUniform calls
  // ignore that location. Each call asks the driver again.
  return glGetUniformLocation(id_, name);
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

}  // namespace engine::gl
