// The keyboard and mouse state (see input_state.h).
#include "runner/input/input_state.h"

#include <algorithm>
#include <array>


namespace {

struct KeyStates {
  std::array<bool, kInputKeyCount> held{}, pressed{}, released{};
};

struct ButtonStates {
  // Indexed by button - 1.
  std::array<bool, kInputMouseButtons> held{}, pressed{}, released{};
  bool wheelUp = false, wheelDown = false;
};

// The held, pressed and released tables; the current and last key and button, the last
// character and the typed text live in the runner's input record (Input_State), which the
// keyboard and mouse variables read.
struct DeviceStates {
  KeyStates keys;    // after the key map
  KeyStates direct;  // as the device reports them
  std::array<int32_t, kInputKeyCount> keyMap{};
  std::array<ButtonStates, kInputMouseDevices> mice{};
  int32_t previousKey = 0;  // the current key before the last one went down
  bool numLock = false;

  DeviceStates() { ResetMap(); }
  void ResetMap() {
    for (int32_t key = 0; key < kInputKeyCount; ++key) keyMap[static_cast<size_t>(key)] = key;
  }
};

DeviceStates& State() {
  static DeviceStates state;
  return state;
}

bool IsKey(int32_t key) { return key >= 0 && key < kInputKeyCount; }
bool IsButton(int32_t button) { return button >= 1 && button <= kInputMouseButtons; }
bool IsDevice(int32_t device) { return device >= 0 && device < kInputMouseDevices; }

size_t KeySlot(int32_t key) { return static_cast<size_t>(key); }
size_t ButtonSlot(int32_t button) { return static_cast<size_t>(button - 1); }

bool AnyOf(const std::array<bool, kInputKeyCount>& states) {
  return std::any_of(states.begin(), states.end(), [](bool b) { return b; });
}

// The "no key" and "any key" codes of the keyboard checks, over one state table.
bool CheckKeyTable(const std::array<bool, kInputKeyCount>& states, int32_t key) {
  if (key == kInputNoKey) return !AnyOf(states);
  if (key == kInputAnyKey) return AnyOf(states);
  return IsKey(key) && states[KeySlot(key)];
}

using ButtonTable = std::array<bool, kInputMouseButtons> ButtonStates::*;

bool CheckButtonTable(ButtonTable table, int32_t button, int32_t device) {
  if (!IsDevice(device)) return false;
  const auto& states = State().mice[static_cast<size_t>(device)].*table;
  const bool any = std::any_of(states.begin(), states.end(), [](bool b) { return b; });
  if (button == kInputNoButton) return !any;
  if (button == kInputAnyButton) return any;
  return IsButton(button) && states[ButtonSlot(button)];
}

bool ButtonState(ButtonTable table, int32_t button, int32_t device) {
  return IsButton(button) && IsDevice(device) && (State().mice[static_cast<size_t>(device)].*table)[ButtonSlot(button)];
}

}  // namespace

// ---- Feeding ----------------------------------------------------------------------------

void Input_OnKeyDown(int32_t key, bool repeat) {
  if (!IsKey(key)) return;
  DeviceStates& state = State();
  state.direct.held[KeySlot(key)] = true;
  if (!repeat) state.direct.pressed[KeySlot(key)] = true;
  const int32_t mapped = state.keyMap[KeySlot(key)];
  if (!IsKey(mapped)) return;
  InputState& input = Input_State();
  if (mapped != input.key) state.previousKey = input.key;
  input.key = input.lastKey = mapped;
  if (!state.keys.held[KeySlot(mapped)] && !repeat) state.keys.pressed[KeySlot(mapped)] = true;
  state.keys.held[KeySlot(mapped)] = true;
}

void Input_OnKeyUp(int32_t key) {
  if (!IsKey(key)) return;
  DeviceStates& state = State();
  if (state.direct.held[KeySlot(key)]) state.direct.released[KeySlot(key)] = true;
  state.direct.held[KeySlot(key)] = false;
  const int32_t mapped = state.keyMap[KeySlot(key)];
  if (!IsKey(mapped)) return;
  if (state.keys.held[KeySlot(mapped)]) state.keys.released[KeySlot(mapped)] = true;
  state.keys.held[KeySlot(mapped)] = false;
  // The current key falls back to the one held before it, or to none.
  InputState& input = Input_State();
  if (input.key == mapped)
    input.key = IsKey(state.previousKey) && state.keys.held[KeySlot(state.previousKey)] ? state.previousKey : 0;
}

void Input_OnMouseDown(int32_t button, int32_t device) {
  if (!IsButton(button) || !IsDevice(device)) return;
  ButtonStates& mouse = State().mice[static_cast<size_t>(device)];
  if (!mouse.held[ButtonSlot(button)]) mouse.pressed[ButtonSlot(button)] = true;
  mouse.held[ButtonSlot(button)] = true;
  Input_State().mouseButton[device] = button;
  Input_State().mouseLastButton[device] = button;
}

void Input_OnMouseUp(int32_t button, int32_t device) {
  if (!IsButton(button) || !IsDevice(device)) return;
  ButtonStates& mouse = State().mice[static_cast<size_t>(device)];
  mouse.held[ButtonSlot(button)] = false;
  mouse.pressed[ButtonSlot(button)] = false;
  mouse.released[ButtonSlot(button)] = true;
  Input_State().mouseButton[device] = 0;
}

void Input_OnWheel(int32_t device, bool up) {
  if (!IsDevice(device)) return;
  ButtonStates& mouse = State().mice[static_cast<size_t>(device)];
  (up ? mouse.wheelUp : mouse.wheelDown) = true;
}

void Input_StepEnd() {
  DeviceStates& state = State();
  for (KeyStates* keys : {&state.keys, &state.direct}) {
    keys->pressed.fill(false);
    keys->released.fill(false);
  }
  for (ButtonStates& mouse : state.mice) {
    mouse.pressed.fill(false);
    mouse.released.fill(false);
    mouse.wheelUp = mouse.wheelDown = false;
  }
}

// ---- Keyboard ----------------------------------------------------------------------------

bool Keyboard_KeyDown(int32_t key) { return IsKey(key) && State().keys.held[KeySlot(key)]; }
bool Keyboard_KeyPressed(int32_t key) { return IsKey(key) && State().keys.pressed[KeySlot(key)]; }
bool Keyboard_KeyReleased(int32_t key) { return IsKey(key) && State().keys.released[KeySlot(key)]; }
bool Keyboard_KeyDownDirect(int32_t key) { return IsKey(key) && State().direct.held[KeySlot(key)]; }

void Keyboard_ClearKey(int32_t key) {
  if (!IsKey(key)) return;
  DeviceStates& state = State();
  for (KeyStates* keys : {&state.keys, &state.direct})
    keys->held[KeySlot(key)] = keys->pressed[KeySlot(key)] = keys->released[KeySlot(key)] = false;
}

int32_t Keyboard_GetMap(int32_t key) { return IsKey(key) ? State().keyMap[KeySlot(key)] : key; }

void Keyboard_SetMap(int32_t key, int32_t value) {
  if (IsKey(key)) State().keyMap[KeySlot(key)] = value;
}

void Keyboard_ResetMap() { State().ResetMap(); }
bool Keyboard_GetNumLock() { return State().numLock; }
void Keyboard_SetNumLock(bool on) { State().numLock = on; }

bool Keyboard_CheckKey(int32_t key) { return key >= 0 && CheckKeyTable(State().keys.held, key); }
bool Keyboard_CheckPressed(int32_t key) { return key >= 0 && CheckKeyTable(State().keys.pressed, key); }
bool Keyboard_CheckReleased(int32_t key) { return key >= 0 && CheckKeyTable(State().keys.released, key); }
bool Keyboard_CheckDirect(int32_t key) { return key >= 0 && CheckKeyTable(State().direct.held, key); }

// ---- Mouse -------------------------------------------------------------------------------

bool Mouse_GetButtonState(int32_t button, int32_t device) { return ButtonState(&ButtonStates::held, button, device); }
bool Mouse_GetButtonPressed(int32_t button, int32_t device) { return ButtonState(&ButtonStates::pressed, button, device); }
bool Mouse_GetButtonReleased(int32_t button, int32_t device) {
  return ButtonState(&ButtonStates::released, button, device);
}

bool Mouse_CheckButtonState(int32_t button, int32_t device) { return CheckButtonTable(&ButtonStates::held, button, device); }
bool Mouse_CheckButtonPressed(int32_t button, int32_t device) {
  return CheckButtonTable(&ButtonStates::pressed, button, device);
}
bool Mouse_CheckButtonReleased(int32_t button, int32_t device) {
  return CheckButtonTable(&ButtonStates::released, button, device);
}

void Mouse_ClearButton(int32_t button, int32_t device) {
  if (!IsButton(button) || !IsDevice(device)) return;
  ButtonStates& mouse = State().mice[static_cast<size_t>(device)];
  mouse.held[ButtonSlot(button)] = mouse.pressed[ButtonSlot(button)] = mouse.released[ButtonSlot(button)] = false;
}

bool Mouse_GetWheelUp(int32_t device) { return IsDevice(device) && State().mice[static_cast<size_t>(device)].wheelUp; }
bool Mouse_GetWheelDown(int32_t device) { return IsDevice(device) && State().mice[static_cast<size_t>(device)].wheelDown; }

void Input_ClearAll() {
  DeviceStates& state = State();
  state.keys = KeyStates{};
  state.direct = KeyStates{};
  for (ButtonStates& mouse : state.mice) mouse = ButtonStates{};
  state.previousKey = 0;
  InputState& input = Input_State();
  input.key = input.lastKey = input.lastChar = 0;
  input.typed.clear();
  input.typedUtf8.clear();
  for (int32_t device = 0; device < kInputMouseDevices; ++device)
    input.mouseButton[device] = input.mouseLastButton[device] = 0;
}
