#pragma once
// The browser's WebGL2 is GLES 3.0 with every entry point linked in; no loader is needed.
#include <GLES3/gl3.h>
