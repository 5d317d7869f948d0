// The runner's input record (see input_state.h).
#include "runner/input/input_state.h"

#include "runner/script/runner_globals.h"

namespace {

InputState g_Input;

// A run starts with nothing held, typed or pressed.
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] { g_Input = InputState{}; });

// The next code point of UTF-8 text; a malformed byte stands for itself.
uint32_t NextUtf8(const unsigned char*& p) {
  const uint32_t b = *p++;
  int extra = 0;
  uint32_t c = b;
  if (b >= 0xF0 && b < 0xF8) {
    extra = 3;
    c = b & 0x07;
  } else if (b >= 0xE0) {
    extra = b < 0xF0 ? 2 : 0;
    c = extra ? (b & 0x0F) : b;
  } else if (b >= 0xC0) {
    extra = 1;
    c = b & 0x1F;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return b;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

}  // namespace

void Utf8_AppendCodePoint(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

InputState& Input_State() { return g_Input; }

int32_t MouseButton_Get(int32_t device) {
  return device >= 0 && device < kInputMouseDevices ? g_Input.mouseButton[device] : 0;
}
int32_t MouseLastButton_Get(int32_t device) {
  return device >= 0 && device < kInputMouseDevices ? g_Input.mouseLastButton[device] : 0;
}
void MouseButton_Set(int32_t button, int32_t device) {
  if (button >= 1 && button <= 5 && device >= 0 && device < kInputMouseDevices) g_Input.mouseButton[device] = button;
}
void MouseLastButton_Set(int32_t button, int32_t device) {
  if (button >= 1 && button <= 5 && device >= 0 && device < kInputMouseDevices) g_Input.mouseLastButton[device] = button;
}
int32_t KeyboardKey_Get() { return g_Input.key; }
int32_t KeyboardLastKey_Get() { return g_Input.lastKey; }
void KeyboardKey_Set(int32_t key) {
  if (key < 256) g_Input.key = key;
}
void KeyboardLastKey_Set(int32_t key) { g_Input.lastKey = key; }
int32_t KeyboardLastChar_Get() { return g_Input.lastChar; }
void KeyboardLastChar_Set(char character) { g_Input.lastChar = static_cast<signed char>(character); }

const char* KeyboardString_Get() {
  g_Input.typedUtf8.clear();
  for (uint32_t c : g_Input.typed) Utf8_AppendCodePoint(g_Input.typedUtf8, c);
  return g_Input.typedUtf8.c_str();
}

void KeyboardString_Set(const char* text) {
  g_Input.typed.clear();
  if (!text) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && static_cast<int32_t>(g_Input.typed.size()) < KEYBOARD_STRING_MAX) g_Input.typed.push_back(NextUtf8(p));
}

float Mouse_GetDeviceRoomX(int32_t device) {
  return device >= 0 && device < kInputMouseDevices ? g_Input.mouseRoomX[device] : 0.0f;
}
float Mouse_GetDeviceRoomY(int32_t device) {
  return device >= 0 && device < kInputMouseDevices ? g_Input.mouseRoomY[device] : 0.0f;
}
float UILayerMouse_TransformX(float x, float y) {
  const float* m = g_Input.uiTransform;
  return m[0] * x + m[2] * y + m[4];
}
float UILayerMouse_TransformY(float x, float y) {
  const float* m = g_Input.uiTransform;
  return m[1] * x + m[3] * y + m[5];
}
