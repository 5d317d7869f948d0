// Reports of failed device calls.
//
// Every failed call of the device layer comes here with the text of the call, the source
// line and the source file. For OpenGL the result is the code glGetError gave after the
// call. A lost device (a lost context, or the simulated loss of the device tests) is
// reported once: later failures stay silent until a new device is made, since every call
// fails on a lost device. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// GL results that are not in the GL headers' error list: a lost context (GL 4.5 and the
// robustness extension give it this code) and the loss the device tests simulate.
constexpr uint32_t kDeviceResultOk = 0;
constexpr uint32_t kDeviceResultContextLost = 0x0507;
constexpr uint32_t kDeviceResultDeviceRemoved = 0x887A0005;

// Reports a failure: nothing for kDeviceResultOk or once a lost device was reported.
// The report is "Graphics function failed: error 0x%x - %s\n\nCall: %s at line %d in file
// %s" (the short form without a text for the code), plus "\nDevice lost - reason: 0x%x\n"
// for a lost device, which goes to the debug console; every other report goes to the
// report sink (the runner's message box).
void CheckHResult(uint32_t result, const char* callText, const char* sourcePath, int32_t line);
// The name of a GL error code ("GL_INVALID_VALUE"), null for an unknown code.
const char* DeviceReport_ErrorText(uint32_t result);

// Where reports other than a lost device go; null restores the message box.
using DeviceReportSink = void (*)(const char* text);
void DeviceReport_SetSink(DeviceReportSink sink);
// How many reports were made (debug counters and tests).
int32_t DeviceReport_Count();
const std::string& DeviceReport_Last();

// Checks the GL error state after a device call, with this call site.
#define ZV_CHECK_GL(callText) CheckHResult(gl.GetError(), callText, __FILE__, __LINE__)
