// Loading the GL entry points (see gl_api.h).
#include "runner/render/gl_api.h"

#include <SDL.h>

GlFunctions gl;

bool GL_Load(const char** missing) {
  GlFunctions loaded;
#define ZV_GL_LOAD(member, function)                                                       \
  loaded.member = reinterpret_cast<decltype(loaded.member)>(SDL_GL_GetProcAddress(#function)); \
  if (!loaded.member) {                                                                    \
    if (missing) *missing = #function;                                                     \
    return false;                                                                          \
  }
  ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
  gl = loaded;
  return true;
}

void GL_Unload() { gl = GlFunctions{}; }
