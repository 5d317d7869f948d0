// State of the platform builtin group: the GUI size settings, the pause event and the
// small coordinate functions other parts call.
#pragma once

#include <cstdint>

// The GUI coordinate space. Negative width or height: follow the application surface (or
// the window). The offsets are unset at 2^31.
constexpr float kGuiOffsetUnset = 2147483648.0f;
struct GuiSizeSettings {
  int32_t width = -1, height = -1;
  float scaleX = 1.0f, scaleY = 1.0f;
  float offsetX = kGuiOffsetUnset, offsetY = kGuiOffsetUnset;
  bool maximised = false;
};
GuiSizeSettings& GuiSize_Settings();
// Back to the defaults (a game restart).
void GuiSize_Reset();

// The pause event lasts the one frame after the window lost the focus to another
// application.
struct PauseEventState {
  bool pending = false;
  bool paused = false;
};
PauseEventState& PauseEvent_State();
void PauseEvent_Raise();
// Once per frame, after the input update.
void PauseEvent_Step();

// GUI-space position of a window point.
void GuiSpace_FromWindow(float x, float y, float* guiX, float* guiY);
// A mouse or touch device's window position; 0 outside devices 0-9.
int32_t Mouse_GetDeviceWindowX(int32_t device);
int32_t Mouse_GetDeviceWindowY(int32_t device);
// The operating-system type code the game sees.
int32_t Platform_GetOsType();
// The strict-checking flag of the data-structure and vertex builtins (zvk_release_mode).
bool Platform_StrictChecking();
// Frees every virtual on-screen key (a game restart, teardown).
void VirtualKeys_Clear();
