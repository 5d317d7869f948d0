// The keyboard and mouse state that the interaction builtins read: which keys and mouse
// buttons are held, and which were pressed or released during this step, the wheel of
// this step, and the key map.
//
// The window's event pump (or a test) feeds this state through the Input_On* functions,
// and the frame calls Input_StepEnd once its step is over so that the pressed, released
// and wheel states last exactly one step.
//
// Key codes run 0 to 255 (0 stands for no key and 1 for any key in the checks); mouse
// buttons 1 to 5 (0 no button, -1 any button) on devices 0 to 9. Out-of-range codes,
// buttons and devices are ignored by every function here and read as not held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kInputKeyCount = 256;
constexpr int32_t kInputMouseDevices = 10;
constexpr int32_t kInputMouseButtons = 5;
constexpr int32_t kInputNoKey = 0, kInputAnyKey = 1;
constexpr int32_t kInputNoButton = 0, kInputAnyButton = -1;

// ---- Feeding --------------------------------------------------------------------------
// A key went down (the code goes through the key map); a repeat does not count as a press.
void Input_OnKeyDown(int32_t key, bool repeat);
void Input_OnKeyUp(int32_t key);
void Input_OnMouseDown(int32_t button, int32_t device);
void Input_OnMouseUp(int32_t button, int32_t device);
void Input_OnWheel(int32_t device, bool up);
// The end of a step: pressed, released and wheel states start over.
void Input_StepEnd();

// ---- Keyboard -------------------------------------------------------------------------
bool Keyboard_KeyDown(int32_t key);
bool Keyboard_KeyPressed(int32_t key);
bool Keyboard_KeyReleased(int32_t key);
// The key as the device reports it, before the key map.
bool Keyboard_KeyDownDirect(int32_t key);
// Held, pressed, released and the direct states of one key.
void Keyboard_ClearKey(int32_t key);
// The map entry of a key, the key itself outside 0 to 255.
int32_t Keyboard_GetMap(int32_t key);
void Keyboard_SetMap(int32_t key, int32_t value);
// Every key maps to itself again.
void Keyboard_ResetMap();
bool Keyboard_GetNumLock();
void Keyboard_SetNumLock(bool on);
// The key tests compiled code calls directly: 0 when no key is held, 1 when any is, a
// code below 256 whether it is held; false from 256 up (and below 0).
bool Keyboard_CheckKey(int32_t key);
// The same rule over the keys pressed or released this step.
bool Keyboard_CheckPressed(int32_t key);
bool Keyboard_CheckReleased(int32_t key);
// Whether the key is held as the device reports it (`keyboard_check_direct`).
bool Keyboard_CheckDirect(int32_t key);

// ---- Mouse ----------------------------------------------------------------------------
bool Mouse_GetButtonState(int32_t button, int32_t device);
bool Mouse_GetButtonPressed(int32_t button, int32_t device);
bool Mouse_GetButtonReleased(int32_t button, int32_t device);
// The button checks: 0 is true unless one of the buttons 1 to 5 is in the state, -1
// when any is, 1 to 5 that button's state; anything else false.
bool Mouse_CheckButtonState(int32_t button, int32_t device);
bool Mouse_CheckButtonPressed(int32_t button, int32_t device);
bool Mouse_CheckButtonReleased(int32_t button, int32_t device);
void Mouse_ClearButton(int32_t button, int32_t device);
bool Mouse_GetWheelUp(int32_t device);
bool Mouse_GetWheelDown(int32_t device);

// Every keyboard and mouse state, with the current and last key and button, the last
// character and the typed text of the runner's input record (the key map and num lock stay).
void Input_ClearAll();

// ---- The runner's input record ----------------------------------------------------------
// The current and last key and button, the last character, the typed text and the mouse
// positions, which the builtin variables and the window read and write.
constexpr int32_t KEYBOARD_STRING_MAX = 1024;

int32_t MouseButton_Get(int32_t device);
int32_t MouseLastButton_Get(int32_t device);
// Stored only for buttons 1 to 5 and devices 0 to 9.
void MouseButton_Set(int32_t button, int32_t device);
void MouseLastButton_Set(int32_t button, int32_t device);
int32_t KeyboardKey_Get();
int32_t KeyboardLastKey_Get();
// Codes of 256 or more keep the current key.
void KeyboardKey_Set(int32_t key);
void KeyboardLastKey_Set(int32_t key);
int32_t KeyboardLastChar_Get();
void KeyboardLastChar_Set(char character);
// Appends a character code to `out` as UTF-8.
void Utf8_AppendCodePoint(std::string& out, uint32_t code);
// The typed text as UTF-8 (owned by the input layer).
const char* KeyboardString_Get();
// Decodes at most 1024 characters; null or empty clears the text.
void KeyboardString_Set(const char* text);
float Mouse_GetDeviceRoomX(int32_t device);
float Mouse_GetDeviceRoomY(int32_t device);
float UILayerMouse_TransformX(float windowX, float windowY);
float UILayerMouse_TransformY(float windowX, float windowY);

struct InputState {
  int32_t mouseButton[kInputMouseDevices] = {};
  int32_t mouseLastButton[kInputMouseDevices] = {};
  float mouseRoomX[kInputMouseDevices] = {};
  float mouseRoomY[kInputMouseDevices] = {};
  float mouseWindowX = 0.0f, mouseWindowY = 0.0f;
  float uiTransform[6] = {1, 0, 0, 1, 0, 0};  // window to UI-layer space: a b c d tx ty
  int32_t key = 0, lastKey = 0;
  int32_t lastChar = 0;
  std::vector<uint32_t> typed;  // the typed characters
  std::string typedUtf8;        // their UTF-8 form, rebuilt on read
};
InputState& Input_State();
