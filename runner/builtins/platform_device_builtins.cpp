// Device builtins of the platform group: virtual on-screen keys, mouse and touch device
// positions, the button checks per device, tilt and keypad.
#include <cmath>

#include "runner/input/input_state.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_state.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// The virtual key table: 128 records; a handle is its slot + 1.
constexpr int32_t kVirtualKeyCount = 128;
constexpr uint16_t kVirtualKeyInUse = 0x1, kVirtualKeyShown = 0x2;
struct VirtualKey {
  uint16_t flags = 0;
  int32_t x = 0, y = 0, right = 0, bottom = 0, width = 0, height = 0;
  int32_t keyCode = 0;
};
VirtualKey g_VirtualKeys[kVirtualKeyCount];

// The record behind a handle; null (reported) outside the table.
VirtualKey* VirtualKeyFor(int32_t handle) {
  const int32_t slot = handle - 1;
  if (slot < 0 || slot >= kVirtualKeyCount) {
    ShowRuntimeError("Illegal virtual key handle");
    return nullptr;
  }
  return &g_VirtualKeys[slot];
}

bool ValidDevice(int32_t device) { return device >= 0 && device < kInputMouseDevices; }

// Tilt and keypad values that nothing sets on this platform.
float g_Tilt[3] = {0, 0, 0};
bool g_KeypadOpen = false;

}  // namespace

ZV_PLATFORM_BUILTIN(virtual_key_add) {
  FixedArguments<5> a(argc, args);
  BkValue_AssignReal(result, -1.0);
  const int32_t x = BkGI32(a.data(), 0), y = BkGI32(a.data(), 1);
  const int32_t width = BkGI32(a.data(), 2), height = BkGI32(a.data(), 3);
  const int32_t key = BkGI32(a.data(), 4);
  for (int32_t slot = 0; slot < kVirtualKeyCount; ++slot) {
    VirtualKey& record = g_VirtualKeys[slot];
    if (record.flags & kVirtualKeyInUse) continue;
    // Wrapping sums: the edges of a key placed at the ends of the integer range.
    const auto wrapAdd = [](int32_t p, int32_t q) {
      return static_cast<int32_t>(static_cast<uint32_t>(p) + static_cast<uint32_t>(q));
    };
    record = VirtualKey{kVirtualKeyInUse, x, y, wrapAdd(x, width), wrapAdd(y, height), width, height, key};
    BkValue_AssignReal(result, slot + 1);
    return;
  }
}

ZV_PLATFORM_BUILTIN(virtual_key_delete) {
  FixedArguments<1> a(argc, args);
  if (VirtualKey* record = VirtualKeyFor(BkGI32(a.data(), 0))) *record = VirtualKey{};
}

ZV_PLATFORM_BUILTIN(virtual_key_show) {
  FixedArguments<1> a(argc, args);
  if (VirtualKey* record = VirtualKeyFor(BkGI32(a.data(), 0))) record->flags |= kVirtualKeyShown;
}

ZV_PLATFORM_BUILTIN(virtual_key_hide) {
  FixedArguments<1> a(argc, args);
  if (VirtualKey* record = VirtualKeyFor(BkGI32(a.data(), 0))) record->flags &= static_cast<uint16_t>(~kVirtualKeyShown);
}

ZV_PLATFORM_BUILTIN(device_mouse_check_button) {
  FixedArguments<2> a(argc, args);
  const int32_t device = BkGI32(a.data(), 0), button = BkGI32(a.data(), 1);
  BkValue_AssignBool(result, Mouse_CheckButtonState(button, device));
}

ZV_PLATFORM_BUILTIN(device_mouse_check_button_pressed) {
  FixedArguments<2> a(argc, args);
  const int32_t device = BkGI32(a.data(), 0), button = BkGI32(a.data(), 1);
  BkValue_AssignBool(result, Mouse_CheckButtonPressed(button, device));
}

ZV_PLATFORM_BUILTIN(device_mouse_check_button_released) {
  FixedArguments<2> a(argc, args);
  const int32_t device = BkGI32(a.data(), 0), button = BkGI32(a.data(), 1);
  BkValue_AssignBool(result, Mouse_CheckButtonReleased(button, device));
}

ZV_PLATFORM_BUILTIN(device_mouse_x) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Mouse_GetDeviceRoomX(BkGI32(a.data(), 0)));
}

ZV_PLATFORM_BUILTIN(device_mouse_y) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Mouse_GetDeviceRoomY(BkGI32(a.data(), 0)));
}

ZV_PLATFORM_BUILTIN(device_mouse_raw_x) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Mouse_GetDeviceWindowX(BkGI32(a.data(), 0)));
}

ZV_PLATFORM_BUILTIN(device_mouse_raw_y) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Mouse_GetDeviceWindowY(BkGI32(a.data(), 0)));
}

// The device's window position in GUI space, whole pixels; false for a device that is
// not one.
static bool DeviceGuiPosition(int argc, BkValue* args, float* guiX, float* guiY) {
  FixedArguments<1> a(argc, args);
  const int32_t device = BkGI32(a.data(), 0);
  if (!ValidDevice(device)) return false;
  GuiSpace_FromWindow(static_cast<float>(Mouse_GetDeviceWindowX(device)), static_cast<float>(Mouse_GetDeviceWindowY(device)),
                      guiX, guiY);
  return true;
}

ZV_PLATFORM_BUILTIN(device_mouse_x_to_gui) {
  float gx = 0, gy = 0;
  if (DeviceGuiPosition(argc, args, &gx, &gy)) BkValue_AssignReal(result, std::floor(gx));
}

ZV_PLATFORM_BUILTIN(device_mouse_y_to_gui) {
  float gx = 0, gy = 0;
  if (DeviceGuiPosition(argc, args, &gx, &gy)) BkValue_AssignReal(result, std::floor(gy));
}

ZV_PLATFORM_BUILTIN(device_get_tilt_x) { BkValue_AssignReal(result, g_Tilt[0]); }
ZV_PLATFORM_BUILTIN(device_get_tilt_y) { BkValue_AssignReal(result, g_Tilt[1]); }
ZV_PLATFORM_BUILTIN(device_get_tilt_z) { BkValue_AssignReal(result, g_Tilt[2]); }
ZV_PLATFORM_BUILTIN(device_is_keypad_open) { BkValue_AssignReal(result, g_KeypadOpen ? 1.0 : 0.0); }

void VirtualKeys_Clear() {
  for (VirtualKey& record : g_VirtualKeys) record = VirtualKey{};
}
