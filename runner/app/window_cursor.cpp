// The cursor and the mouse services of the game window (see window.h).
#include "runner/app/window.h"
#include "runner/os/os_cursor.h"
#include "runner/os/os_window.h"
#include "runner/input/input_state.h"

namespace {

// Frames of mouse movement the input skips after the lock changes.
constexpr int32_t kMouseLockSettleFrames = 10;

// Shows an entry of the cursor table, when the options let the cursor be shown.
void ShowEntry(int32_t entry) {
  WindowState& w = Window_State();
  if (entry < 0 || !w.optionShowCursor) return;
  w.cursorShape = entry;
  OsCursor_Set(entry);
}

}  // namespace

int32_t Window_CursorEntryForKind(int32_t kind) {
  switch (kind) {
    case 0:
    case -2: return OS_CURSOR_ARROW;
    case -1:
    case -5: return OS_CURSOR_NONE;
    case -3: return OS_CURSOR_CROSS;
    case -4: return OS_CURSOR_IBEAM;
    case -6: return OS_CURSOR_SIZE_NESW;
    case -7: return OS_CURSOR_SIZE_NS;
    case -8: return OS_CURSOR_SIZE_NWSE;
    case -9: return OS_CURSOR_SIZE_WE;
    case -10: return OS_CURSOR_UP_ARROW;
    case -11: return OS_CURSOR_WAIT;
    case -12:
    case -21: return OS_CURSOR_HAND;
    case -13:
    case -14:
    case -15:
    case -16:
    case -17:
    case -18: return OS_CURSOR_NO;
    case -19: return OS_CURSOR_APP_STARTING;
    case -22: return OS_CURSOR_SIZE_ALL;
    default: return -1;  // -20 and unknown kinds leave the cursor as it is
  }
}

int32_t Window_GetCursor() { return Window_State().cursorKind; }

void Window_SetCursor(int32_t kind) {
  WindowState& w = Window_State();
  w.cursorKind = kind;
  ShowEntry(w.mouseLocked ? static_cast<int32_t>(OS_CURSOR_NONE) : Window_CursorEntryForKind(kind));
}

bool Mouse_IsLocked() { return Window_State().mouseLocked; }

void Mouse_SetLocked(bool lock) {
  WindowState& w = Window_State();
  if (lock == w.mouseLocked) return;
  w.mouseLockSettle = kMouseLockSettleFrames;
  w.mouseLocked = lock;
  ShowEntry(lock ? static_cast<int32_t>(OS_CURSOR_NONE) : Window_CursorEntryForKind(w.cursorKind));
}

int32_t Mouse_GetWindowX() { return static_cast<int32_t>(Input_State().mouseWindowX); }
int32_t Mouse_GetWindowY() { return static_cast<int32_t>(Input_State().mouseWindowY); }

void Window_SetMousePosition(int32_t x, int32_t y) {
  if (!Window_HasFocus()) return;
  OsWindow_WarpMouse(x, y);
}
