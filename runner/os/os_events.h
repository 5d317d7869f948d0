// The platform's event queue: what the runner's message pump drains each frame.
//
// Window and input events are handed, translated, to one handler (the game window's
// event procedure); quit requests are answered to the caller of the pump.
#pragma once

#include <cstdint>

enum class OsQuit { None, Posted, CloseRequested };

enum class OsEventKind {
  FocusGained,
  FocusLost,
  Resized,    // a, b: the new client size
  Minimised,
  Restored,
  Moved,      // a, b: the new position
  KeyDown,    // a: key code, b: 1 for a repeat, c: right-hand modifier (extended key)
  KeyUp,      // a, c as for KeyDown
  MouseDown,  // a: button 1-5, x, y: client position
  MouseUp,
  MouseMove,  // x, y
  Wheel,      // a: +1 up, -1 down; x, y: client position
  Text,       // a: one character (Unicode code point)
  DeviceChange,
};

// Modifier mask: bit 0 Shift, bit 1 Alt, bit 2 Ctrl, held at the moment of the event.
constexpr int32_t kOsModShift = 1, kOsModAlt = 2, kOsModCtrl = 4;

struct OsEvent {
  OsEventKind kind = OsEventKind::FocusGained;
  int32_t a = 0, b = 0, c = 0;
  int32_t x = 0, y = 0;
  int32_t modifiers = 0;
};

using OsEventHandler = void (*)(const OsEvent& event);
using OsDrainHandler = void (*)();
// The handler of window and input events (null drops them), and what runs after each
// complete drain (the window's display reset; may be null).
void OsEvents_SetHandler(OsEventHandler handler, OsDrainHandler afterDrain);

// Drains every waiting event. A quit request ends the drain at once (later events stay
// queued) and says where it came from: OsEvents_PostQuit, or the user closing the window
// (or the session ending). Without the video layer only a posted quit is seen.
OsQuit OsEvents_Pump();
// Queues a quit request for the next pump (the equivalent of posting the quit message).
void OsEvents_PostQuit();
