// Global variables of input: mouse_x .. keyboard_string. The input devices keep the
// state; these variables read it and pass writes on under the devices' own rules.
#include <string>

#include "runner/instance/instance_builtin_variables.h"
#include "runner/input/input_state.h"
#include "runner/value/shared_string.h"

namespace {

using namespace bvar;

// Mouse position of device 0: in UI-layer space for an instance on a UI layer, else the
// room position truncated to an integer.
template <bool IsX>
bool GetMouse(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (instance && (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2)) {
    const InputState& input = Input_State();
    return SetReal(out, IsX ? UILayerMouse_TransformX(input.mouseWindowX, input.mouseWindowY)
                            : UILayerMouse_TransformY(input.mouseWindowX, input.mouseWindowY));
  }
  const float room = IsX ? Mouse_GetDeviceRoomX(0) : Mouse_GetDeviceRoomY(0);
  return SetReal(out, Real_TruncateToInt32(room));
}

template <int32_t (*Get)(int32_t)>
bool GetMouseButton(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, Get(0));
}
template <void (*Set)(int32_t, int32_t)>
bool SetMouseButton(BkObjectBase*, int32_t, BkValue* value) {
  Set(RoundToInt(Number(value)), 0);
  return true;
}

template <int32_t (*Get)()>
bool GetKey(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, Get());
}
template <void (*Set)(int32_t)>
bool SetKey(BkObjectBase*, int32_t, BkValue* value) {
  Set(RoundToInt(Number(value)));
  return true;
}

bool Get_keyboard_lastchar(BkObjectBase*, int32_t, BkValue* out) {
  // The character is kept as a signed byte; a negative one stands for its byte value.
  int32_t code = KeyboardLastChar_Get();
  if (code < 0) code += 256;
  std::string text;
  Utf8_AppendCodePoint(text, static_cast<uint32_t>(code));
  return SetText(out, text.c_str());
}
bool Set_keyboard_lastchar(BkObjectBase*, int32_t, BkValue* value) {
  if (BkValue_Kind(*value) == KIND_STRING) KeyboardLastChar_Set(SharedString_Text(value->str)[0]);
  return true;
}

bool Get_keyboard_string(BkObjectBase*, int32_t, BkValue* out) { return SetText(out, KeyboardString_Get()); }
bool Set_keyboard_string(BkObjectBase*, int32_t, BkValue* value) {
  KeyboardString_Set(BkValue_Kind(*value) == KIND_STRING ? SharedString_Text(value->str) : nullptr);
  return true;
}

constexpr Row kRows[] = {
    {"mouse_x", GetMouse<true>, nullptr},
    {"mouse_y", GetMouse<false>, nullptr},
    {"mouse_button", GetMouseButton<MouseButton_Get>, SetMouseButton<MouseButton_Set>},
    {"mouse_lastbutton", GetMouseButton<MouseLastButton_Get>, SetMouseButton<MouseLastButton_Set>},
    {"keyboard_key", GetKey<KeyboardKey_Get>, SetKey<KeyboardKey_Set>},
    {"keyboard_lastkey", GetKey<KeyboardLastKey_Get>, SetKey<KeyboardLastKey_Set>},
    {"keyboard_lastchar", Get_keyboard_lastchar, Set_keyboard_lastchar},
    {"keyboard_string", Get_keyboard_string, Set_keyboard_string},
};

}  // namespace

bvar::Rows bvar::GlobalInputRows() { return kRows; }
