// The platform group's read-only builtin variables (see platform_builtins.h).
#include <sys/utsname.h>

#include <cstdio>

#include "runner/script/runner_services.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_state.h"
#include "runner/script/builtin_variables.h"
#include "runner/value/variables.h"

namespace {

bool SetNumber(BkValue* out, double value) {
  BkValue_AssignReal(*out, value);
  return true;
}

// The kernel's version as major * 65536 + minor ("6.1.0-18-amd64" gives 6 * 65536 + 1).
int32_t OsVersionNumber() {
  utsname name{};
  if (uname(&name) != 0) return 0;
  int major = 0, minor = 0;
  if (std::sscanf(name.release, "%d.%d", &major, &minor) < 1) return 0;
  return major * 65536 + minor;
}

bool GetOsType(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, Platform_GetOsType()); }
bool GetOsDevice(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, -1); }
bool GetOsVersion(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, OsVersionNumber()); }
bool GetOsBrowser(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, -1); }
bool GetBrowserWidth(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, RunnerWindow_ClientWidth()); }
bool GetBrowserHeight(BkObjectBase*, int32_t, BkValue* out) { return SetNumber(out, RunnerWindow_ClientHeight()); }

}  // namespace

void PlatformVariables_Register() {
  BuiltinVariable_Register("os_type", GetOsType, nullptr);
  BuiltinVariable_Register("os_device", GetOsDevice, nullptr);
  BuiltinVariable_Register("os_version", GetOsVersion, nullptr);
  BuiltinVariable_Register("os_browser", GetOsBrowser, nullptr);
  BuiltinVariable_Register("browser_width", GetBrowserWidth, nullptr);
  BuiltinVariable_Register("browser_height", GetBrowserHeight, nullptr);
}
