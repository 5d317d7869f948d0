// The pointer's shape over the game window: one of the system cursors, or none.
#pragma once

#include <cstdint>

// The shapes, numbered as the window layer's cursor table.
enum OsCursorShape : int32_t {
  OS_CURSOR_ARROW = 0,
  OS_CURSOR_NONE = 1,
  OS_CURSOR_CROSS = 2,
  OS_CURSOR_IBEAM = 3,
  OS_CURSOR_SIZE_NESW = 4,
  OS_CURSOR_SIZE_NS = 5,
  OS_CURSOR_SIZE_NWSE = 6,
  OS_CURSOR_SIZE_WE = 7,
  OS_CURSOR_UP_ARROW = 8,
  OS_CURSOR_WAIT = 9,
  OS_CURSOR_HAND = 10,
  OS_CURSOR_NO = 11,
  OS_CURSOR_APP_STARTING = 12,
  OS_CURSOR_HELP = 13,
  OS_CURSOR_SIZE_ALL = 14,
  OS_CURSOR_NONE_2 = 15,
  OS_CURSOR_COUNT = 16,
};

// Shows that shape (none hides the pointer). Shapes outside the table are ignored.
void OsCursor_Set(int32_t shape);
// Frees the loaded cursors (before the video layer stops).
void OsCursor_FreeAll();
