// The GL declarations: libepoxy's loader on the desktop, WebGL 2 (OpenGL ES 3.0) in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
