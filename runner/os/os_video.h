// The video layer the game window lives on. Where no display exists (no DISPLAY or
// WAYLAND_DISPLAY, or the normal driver does not start) the offscreen driver stands in,
// so the real frame loop runs in CI and tests without a screen.
#pragma once

// Starts the video layer once; later calls answer the first result. False when not even
// the offscreen driver starts: the runner then goes on without a window.
bool OsVideo_Start();
// Stops the video layer (the window must be gone).
void OsVideo_Stop();
bool OsVideo_IsStarted();
// The driver in use ("x11", "wayland", "offscreen", ...), "" when stopped.
const char* OsVideo_DriverName();
// Forces the offscreen driver for the next start (tests, "-headless" style tools).
void OsVideo_ForceOffscreen(bool on);
