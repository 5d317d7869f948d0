// The keyboard and mouse builtins of the interaction group, over the input state of
// interaction_input.h. Every check answers a real 0 or 1.
#include "runner/script/runner_services.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/input/input_state.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

bool g_MouseDoubleClickEnabled = false;  // kept for scripts; nothing here depends on it

int32_t IntArgument(int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  return BkGI32(a.data(), 0);
}

void AnswerKey(BkValue& result, int argc, BkValue* args, bool (*held)(int32_t)) {
  BkValue_AssignReal(result, 0);
  BkValue_AssignReal(result, held(IntArgument(argc, args)) ? 1 : 0);
}

void AnswerButton(BkValue& result, int argc, BkValue* args, bool (*check)(int32_t, int32_t)) {
  BkValue_AssignReal(result, 0);
  BkValue_AssignReal(result, check(IntArgument(argc, args), 0) ? 1 : 0);
}

}  // namespace

ZV_INTERACTION_BUILTIN(keyboard_get_numlock) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignReal(result, Keyboard_GetNumLock() ? 1 : 0);
}

ZV_INTERACTION_BUILTIN(keyboard_set_numlock) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  Keyboard_SetNumLock(BkGB(a.data(), 0));
}

// A key press or release made by the game, as if the device had reported it.
ZV_INTERACTION_BUILTIN(keyboard_key_press) {
  (void)result, (void)self, (void)other;
  Input_OnKeyDown(IntArgument(argc, args), false);
}

ZV_INTERACTION_BUILTIN(keyboard_key_release) {
  (void)result, (void)self, (void)other;
  Input_OnKeyUp(IntArgument(argc, args));
}

ZV_INTERACTION_BUILTIN(keyboard_set_map) {
  (void)result, (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const int32_t key = BkGI32(a.data(), 0);
  Keyboard_SetMap(key, BkGI32(a.data(), 1));
}

ZV_INTERACTION_BUILTIN(keyboard_get_map) {
  (void)self, (void)other;
  BkValue_AssignReal(result, 0);
  BkValue_AssignReal(result, Keyboard_GetMap(IntArgument(argc, args)));
}

ZV_INTERACTION_BUILTIN(keyboard_unset_map) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  Keyboard_ResetMap();
}

ZV_INTERACTION_BUILTIN(keyboard_check) {
  (void)self, (void)other;
  AnswerKey(result, argc, args, Keyboard_CheckKey);
}

ZV_INTERACTION_BUILTIN(keyboard_check_pressed) {
  (void)self, (void)other;
  AnswerKey(result, argc, args, Keyboard_CheckPressed);
}

ZV_INTERACTION_BUILTIN(keyboard_check_released) {
  (void)self, (void)other;
  AnswerKey(result, argc, args, Keyboard_CheckReleased);
}

ZV_INTERACTION_BUILTIN(keyboard_check_direct) {
  (void)self, (void)other;
  AnswerKey(result, argc, args, Keyboard_CheckDirect);
}

ZV_INTERACTION_BUILTIN(mouse_check_button) {
  (void)self, (void)other;
  AnswerButton(result, argc, args, Mouse_CheckButtonState);
}

ZV_INTERACTION_BUILTIN(mouse_check_button_pressed) {
  (void)self, (void)other;
  AnswerButton(result, argc, args, Mouse_CheckButtonPressed);
}

ZV_INTERACTION_BUILTIN(mouse_check_button_released) {
  (void)self, (void)other;
  AnswerButton(result, argc, args, Mouse_CheckButtonReleased);
}

ZV_INTERACTION_BUILTIN(mouse_wheel_up) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignReal(result, Mouse_GetWheelUp(0) ? 1 : 0);
}

ZV_INTERACTION_BUILTIN(mouse_wheel_down) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignReal(result, Mouse_GetWheelDown(0) ? 1 : 0);
}

// There is no on-screen keyboard on this platform: it never shows and has no height.
ZV_INTERACTION_BUILTIN(keyboard_virtual_show) {
  (void)result, (void)self, (void)other;
  FixedArguments<4> a(argc, args);
  (void)BkGI32(a.data(), 0), (void)BkGI32(a.data(), 1), (void)BkGB(a.data(), 2), (void)BkGB(a.data(), 3);
}

ZV_INTERACTION_BUILTIN(keyboard_virtual_hide) { (void)result, (void)self, (void)other, (void)argc, (void)args; }

ZV_INTERACTION_BUILTIN(keyboard_virtual_status) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignBool(result, false);
}

ZV_INTERACTION_BUILTIN(keyboard_virtual_height) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignReal(result, 0);
}

// Places the input method's composition window; the window layer has no input-method
// context yet, so the position is read and has nowhere to go.
ZV_INTERACTION_BUILTIN(keyboard_virtual_set_position) {
  (void)result, (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  (void)BkGI32(a.data(), 0), (void)BkGI32(a.data(), 1);
}

// The clears first take in the events already waiting, so that a key or button the
// player has just let go does not reach the game afterwards.
ZV_INTERACTION_BUILTIN(keyboard_clear) {
  (void)result, (void)self, (void)other;
  const int32_t key = IntArgument(argc, args);
  RunnerWindow_PumpMessages();
  Keyboard_ClearKey(key);
}

ZV_INTERACTION_BUILTIN(mouse_clear) {
  (void)result, (void)self, (void)other;
  const int32_t button = IntArgument(argc, args);
  RunnerWindow_PumpMessages();
  if (button == kInputAnyButton) {
    for (int32_t b = 1; b <= kInputMouseButtons; ++b) Mouse_ClearButton(b, 0);
    return;
  }
  Mouse_ClearButton(button, 0);
}

ZV_INTERACTION_BUILTIN(io_clear) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  RunnerWindow_PumpMessages();
  Input_ClearAll();
}

// Registered with no arguments, so a call with one passes it all the same.
ZV_INTERACTION_BUILTIN(device_mouse_dbclick_enable) {
  (void)result, (void)self, (void)other;
  if (argc >= 1 && args) g_MouseDoubleClickEnabled = BkGB(args, 0);
}

ZV_INTERACTION_BUILTIN(browser_input_capture) { (void)result, (void)self, (void)other, (void)argc, (void)args; }
