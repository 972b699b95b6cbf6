// The GL entry points: libepoxy on desktop, the browser's WebGL 2 through GLES 3 headers on the web.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// WebGL 2 is always an ES 3.0 context; these answer what the desktop asks the loader.
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
// Only desktop extensions are asked for; WebGL 2 has what they add as core.
inline bool epoxy_has_gl_extension(const char*) { return false; }
#else
#include <epoxy/gl.h>
#endif
