#include "runner/builtins/gpu_state_args.h"

#include "runner/base/runtime_error.h"

bool GpuArgs_Expect(BkValue& result, int argc, int expected, double initial, const char* message) {
  BkValue_AssignReal(result, initial);
  if (argc == expected) return true;
  ShowRuntimeErrorText(message);
  return false;
}
