// System cursors through SDL (see os_cursor.h). SDL has no up-arrow or help cursor: the
// arrow stands in for both.
#include "runner/os/os_cursor.h"

#include <SDL.h>

namespace {

SDL_Cursor* g_Cursors[OS_CURSOR_COUNT] = {};

SDL_SystemCursor SystemCursorFor(int32_t shape) {
  switch (shape) {
    case OS_CURSOR_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case OS_CURSOR_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case OS_CURSOR_SIZE_NESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case OS_CURSOR_SIZE_NS: return SDL_SYSTEM_CURSOR_SIZENS;
    case OS_CURSOR_SIZE_NWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case OS_CURSOR_SIZE_WE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case OS_CURSOR_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case OS_CURSOR_HAND: return SDL_SYSTEM_CURSOR_HAND;
    case OS_CURSOR_NO: return SDL_SYSTEM_CURSOR_NO;
    case OS_CURSOR_APP_STARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
    case OS_CURSOR_SIZE_ALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

void OsCursor_Set(int32_t shape) {
  if (shape < 0 || shape >= OS_CURSOR_COUNT || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (shape == OS_CURSOR_NONE || shape == OS_CURSOR_NONE_2) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (!g_Cursors[shape]) g_Cursors[shape] = SDL_CreateSystemCursor(SystemCursorFor(shape));
  if (g_Cursors[shape]) SDL_SetCursor(g_Cursors[shape]);
  SDL_ShowCursor(SDL_ENABLE);
}

void OsCursor_FreeAll() {
  for (SDL_Cursor*& cursor : g_Cursors) {
    if (cursor) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
}
