// The shared stubs of the platform group: services of other platforms, answered with a
// neutral value here.
#include "runner/builtins/platform_builtins.h"
#include "runner/base/console.h"

void PlatformStub_MinusOne(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, -1.0);
}

void PlatformStub_Zero(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, 0.0);
}

void PlatformStub_Windows8(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, 0.0);
  DebugConsole_Printf("Windows8 functionality not supported\n");
}

void PlatformStub_Uwp(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, 0.0);
  DebugConsole_Printf("Windows UWP functionality not supported\n");
}
