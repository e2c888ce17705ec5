// Linked into the GL test binaries of sanitizer builds: Mesa's driver makes one-time allocations
// and is unloaded at exit, which leaves the leak checker with reports it cannot name. Loaded here
// for good (and chosen, by asking for software rendering), its allocations stay reachable and
// real leaks still show.
#include <dlfcn.h>

#include <cstdlib>

namespace {
const bool kKept = [] {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  return dlopen(SPINRACE_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_NODELETE) != nullptr;
}();
}  // namespace
