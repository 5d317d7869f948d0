// The event numbering every part of the runner shares: an event is a type and a subtype,
// and an object's handler map keys them as one 64-bit value (type high, subtype low).
#pragma once

#include <cstdint>

enum EventType : int32_t {
  EVENT_CREATE = 0,
  EVENT_DESTROY = 1,
  EVENT_ALARM = 2,      // subtype: alarm number 0-11
  EVENT_STEP = 3,       // subtype: EVENT_STEP_*
  EVENT_COLLISION = 4,  // subtype: index of the other object
  EVENT_KEYBOARD = 5,   // subtype: key code (0 no key, 1 any key)
  EVENT_MOUSE = 6,      // subtype: EVENT_MOUSE_*
  EVENT_OTHER = 7,      // subtype: EVENT_OTHER_*
  EVENT_DRAW = 8,       // subtype: EVENT_DRAW_*
  EVENT_KEY_PRESS = 9,
  EVENT_KEY_RELEASE = 10,
  // Type 11 is not used.
  EVENT_CLEAN_UP = 12,
  EVENT_GESTURE = 13,
  EVENT_PRE_CREATE = 14,
};
constexpr int32_t EVENT_TYPE_COUNT = 15;

enum StepSubtype : int32_t { EVENT_STEP_NORMAL = 0, EVENT_STEP_BEGIN = 1, EVENT_STEP_END = 2 };

enum DrawSubtype : int32_t {
  EVENT_DRAW_NORMAL = 0,
  EVENT_DRAW_GUI = 64,
  EVENT_DRAW_RESIZE = 65,
  EVENT_DRAW_BEGIN = 72,
  EVENT_DRAW_END = 73,
  EVENT_DRAW_GUI_BEGIN = 74,
  EVENT_DRAW_GUI_END = 75,
  EVENT_DRAW_PRE = 76,
  EVENT_DRAW_POST = 77,
};

enum MouseSubtype : int32_t {
  EVENT_MOUSE_LEFT = 0,
  EVENT_MOUSE_RIGHT = 1,
  EVENT_MOUSE_MIDDLE = 2,
  EVENT_MOUSE_NONE = 3,
  EVENT_MOUSE_LEFT_PRESSED = 4,
  EVENT_MOUSE_RIGHT_PRESSED = 5,
  EVENT_MOUSE_MIDDLE_PRESSED = 6,
  EVENT_MOUSE_LEFT_RELEASED = 7,
  EVENT_MOUSE_RIGHT_RELEASED = 8,
  EVENT_MOUSE_MIDDLE_RELEASED = 9,
  EVENT_MOUSE_ENTER = 10,
  EVENT_MOUSE_LEAVE = 11,
  EVENT_MOUSE_JOYSTICK1_LEFT = 16,     // 16-19 left, right, up, down
  EVENT_MOUSE_JOYSTICK1_BUTTON1 = 21,  // 21-28 buttons 1-8
  EVENT_MOUSE_JOYSTICK2_LEFT = 31,     // 31-34 left, right, up, down
  EVENT_MOUSE_JOYSTICK2_BUTTON1 = 36,  // 36-43 buttons 1-8
  EVENT_MOUSE_GLOBAL_LEFT = 50,        // 50-52 left, right, middle button
  EVENT_MOUSE_GLOBAL_LEFT_PRESSED = 53,
  EVENT_MOUSE_GLOBAL_LEFT_RELEASED = 56,
  EVENT_MOUSE_WHEEL_UP = 60,
  EVENT_MOUSE_WHEEL_DOWN = 61,
};

enum OtherSubtype : int32_t {
  EVENT_OTHER_OUTSIDE_ROOM = 0,
  EVENT_OTHER_INTERSECT_BOUNDARY = 1,
  EVENT_OTHER_GAME_START = 2,
  EVENT_OTHER_GAME_END = 3,
  EVENT_OTHER_ROOM_START = 4,
  EVENT_OTHER_ROOM_END = 5,
  EVENT_OTHER_NO_MORE_LIVES = 6,
  EVENT_OTHER_ANIMATION_END = 7,
  EVENT_OTHER_END_OF_PATH = 8,
  EVENT_OTHER_NO_MORE_HEALTH = 9,
  EVENT_OTHER_USER0 = 10,  // 10-25: user events 0-15
  EVENT_OTHER_CLOSE_BUTTON = 30,
  EVENT_OTHER_OUTSIDE_VIEW0 = 40,     // 40-47
  EVENT_OTHER_BOUNDARY_VIEW0 = 50,    // 50-57
  EVENT_OTHER_ANIMATION_UPDATE = 58,
  // Asynchronous events.
  EVENT_OTHER_IMAGE_LOADED = 60,
  EVENT_OTHER_SOUND_LOADED = 61,
  EVENT_OTHER_WEB_REQUEST = 62,
  EVENT_OTHER_DIALOG = 63,
  EVENT_OTHER_CLOUD = 67,
  EVENT_OTHER_NETWORKING = 68,
  EVENT_OTHER_STORE = 69,
  EVENT_OTHER_SOCIAL = 70,
  EVENT_OTHER_PUSH_NOTIFICATION = 71,
  EVENT_OTHER_SAVE_LOAD = 72,
  EVENT_OTHER_AUDIO_RECORDING = 73,
  EVENT_OTHER_AUDIO_PLAYBACK = 74,
  EVENT_OTHER_SYSTEM_EVENT = 75,
  // Runner-wide notifications sent to every instance.
  EVENT_OTHER_ROLLBACK_A = 77,
  EVENT_OTHER_ROLLBACK_B = 78,
  EVENT_OTHER_WALLPAPER_CONFIG = 79,
  EVENT_OTHER_AUDIO_PLAYBACK_ENDED = 80,
  EVENT_OTHER_WALLPAPER_SUBSCRIPTION = 81,
};

// The handler map key of an event.
constexpr uint64_t Event_Key(int32_t type, int32_t subtype) {
  return (uint64_t(uint32_t(type)) << 32) | uint32_t(subtype);
}
constexpr int32_t Event_KeyType(uint64_t key) { return int32_t(uint32_t(key >> 32)); }
constexpr int32_t Event_KeySubtype(uint64_t key) { return int32_t(uint32_t(key)); }
