// Reports of failed device calls (see device_report.h).
#include "runner/render/device_report.h"

#include <cstdio>
#include <cstring>

#include "runner/base/console.h"
#include "runner/os/os_message_box.h"
#include "runner/render/device.h"

namespace {

DeviceReportSink g_Sink = nullptr;
int32_t g_Count = 0;
std::string g_Last;

const char* FileName(const char* path) {
  if (!path) return "";
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

}  // namespace

const char* DeviceReport_ErrorText(uint32_t result) {
  switch (result) {
    case 0x0500: return "GL_INVALID_ENUM";
    case 0x0501: return "GL_INVALID_VALUE";
    case 0x0502: return "GL_INVALID_OPERATION";
    case 0x0503: return "GL_STACK_OVERFLOW";
    case 0x0504: return "GL_STACK_UNDERFLOW";
    case 0x0505: return "GL_OUT_OF_MEMORY";
    case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case kDeviceResultContextLost: return "GL_CONTEXT_LOST";
    case kDeviceResultDeviceRemoved: return "the device was removed";
    default: return nullptr;
  }
}

void CheckHResult(uint32_t result, const char* callText, const char* sourcePath, int32_t line) {
  GraphicsDevice& device = Graphics_Device();
  if (result == kDeviceResultOk || device.deviceLostReported) return;
  char text[1024];
  const char* errorText = DeviceReport_ErrorText(result);
  if (errorText) {
    std::snprintf(text, sizeof text, "Graphics function failed: error 0x%x - %s\n\nCall: %s at line %d in file %s",
                  result, errorText, callText ? callText : "", line, FileName(sourcePath));
  } else {
    std::snprintf(text, sizeof text, "Graphics function failed: error 0x%x\n\nCall: %s at line %d in file %s", result,
                  callText ? callText : "", line, FileName(sourcePath));
  }
  g_Last = text;
  ++g_Count;
  if (result == kDeviceResultContextLost || result == kDeviceResultDeviceRemoved) {
    device.deviceLostReported = true;
    char reason[64];
    std::snprintf(reason, sizeof reason, "\nDevice lost - reason: 0x%x\n", result);
    g_Last += reason;
    DebugConsole_Printf("%s", g_Last.c_str());
    return;
  }
  if (g_Sink)
    g_Sink(g_Last.c_str());
  else
    OsMessageBox_Show(g_Last.c_str());
}

void DeviceReport_SetSink(DeviceReportSink sink) { g_Sink = sink; }
int32_t DeviceReport_Count() { return g_Count; }
const std::string& DeviceReport_Last() { return g_Last; }
