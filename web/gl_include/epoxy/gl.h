// The browser's GL: WebGL 2 through emscripten's OpenGL ES 3.0 headers, in place of libepoxy's.
#pragma once
#include <GLES3/gl3.h>
