// Draining the SDL event queue (see os_events.h).
#include "runner/os/os_events.h"

#include <SDL.h>

#include "runner/os/os_keys.h"

namespace {

// A quit posted while no video layer runs (headless runs, tests) waits here.
bool g_QuitPosted = false;
OsEventHandler g_Handler = nullptr;
OsDrainHandler g_AfterDrain = nullptr;

int32_t ModifierMask() {
  const SDL_Keymod mod = SDL_GetModState();
  return ((mod & KMOD_SHIFT) ? kOsModShift : 0) | ((mod & KMOD_ALT) ? kOsModAlt : 0) |
         ((mod & KMOD_CTRL) ? kOsModCtrl : 0);
}

int32_t ButtonNumber(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    case SDL_BUTTON_X1: return 4;
    case SDL_BUTTON_X2: return 5;
    default: return 0;
  }
}

// Appends the code points of a UTF-8 text as Text events.
void SendText(const char* text, OsEvent& event) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t code = *p++;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra) code &= 0x3F >> extra;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) code = (code << 6) | (*p++ & 0x3F);
    event.kind = OsEventKind::Text;
    event.a = static_cast<int32_t>(code);
    g_Handler(event);
  }
}

bool Translate(const SDL_Event& sdl, OsEvent& event) {
  event.modifiers = ModifierMask();
  switch (sdl.type) {
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = OsEventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = OsEventKind::FocusLost; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          event.kind = OsEventKind::Resized;
          event.a = sdl.window.data1;
          event.b = sdl.window.data2;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED: event.kind = OsEventKind::Minimised; return true;
        case SDL_WINDOWEVENT_RESTORED: event.kind = OsEventKind::Restored; return true;
        case SDL_WINDOWEVENT_MOVED:
          event.kind = OsEventKind::Moved;
          event.a = sdl.window.data1;
          event.b = sdl.window.data2;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.kind = sdl.type == SDL_KEYDOWN ? OsEventKind::KeyDown : OsEventKind::KeyUp;
      event.a = OsKeys_FromScancode(sdl.key.keysym.scancode);
      event.b = sdl.key.repeat ? 1 : 0;
      event.c = (sdl.key.keysym.scancode == SDL_SCANCODE_RCTRL || sdl.key.keysym.scancode == SDL_SCANCODE_RALT) ? 1 : 0;
      return event.a != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? OsEventKind::MouseDown : OsEventKind::MouseUp;
      event.a = ButtonNumber(sdl.button.button);
      event.x = sdl.button.x;
      event.y = sdl.button.y;
      return event.a != 0;
    case SDL_MOUSEMOTION:
      event.kind = OsEventKind::MouseMove;
      event.x = sdl.motion.x;
      event.y = sdl.motion.y;
      return true;
    case SDL_MOUSEWHEEL: {
      // A zero delta (a horizontal-only scroll) is no wheel event.
      const int32_t delta = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
      if (delta == 0) return false;
      event.kind = OsEventKind::Wheel;
      event.a = delta > 0 ? 1 : -1;
      SDL_GetMouseState(&event.x, &event.y);
      return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: event.kind = OsEventKind::DeviceChange; return true;
    default: return false;
  }
}

}  // namespace

void OsEvents_SetHandler(OsEventHandler handler, OsDrainHandler afterDrain) {
  g_Handler = handler;
  g_AfterDrain = afterDrain;
}

OsQuit OsEvents_Pump() {
  if (g_QuitPosted) {
    g_QuitPosted = false;
    return OsQuit::Posted;
  }
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return OsQuit::None;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (sdl.type == SDL_QUIT) return OsQuit::CloseRequested;
    if (!g_Handler) continue;
    OsEvent event;
    if (sdl.type == SDL_TEXTINPUT) {
      SendText(sdl.text.text, event);
    } else if (Translate(sdl, event)) {
      g_Handler(event);
    }
  }
  if (g_AfterDrain) g_AfterDrain();
  return OsQuit::None;
}

void OsEvents_PostQuit() { g_QuitPosted = true; }
