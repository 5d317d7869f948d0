// The offset and length rule shared by the range builtins, `array_delete`, `array_copy`
// and the string joiners: which elements a call visits, and in which direction.
#include <algorithm>

#include "runner/builtins/array_builtin_support.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"

ArrayWalk ArrayWalk_Make(double offset, double length, int32_t arrayLength) {
  ArrayWalk walk;
  if (arrayLength <= 0) return walk;
  const double last = static_cast<double>(arrayLength - 1);
  double start = offset >= 0 ? std::min(offset, last) : offset + arrayLength;
  // Negative offsets stop at 0; NaN (neither branch's test holds) counts as 0 too.
  if (!(start >= 0)) start = 0;
  walk.start = static_cast<int32_t>(start);
  double count;
  if (length >= 0) {
    count = std::min(length, static_cast<double>(arrayLength - walk.start));
  } else {
    walk.step = -1;
    count = std::min(-length, static_cast<double>(walk.start) + 1);
  }
  // NaN visits nothing.
  walk.count = count >= 0 ? static_cast<int32_t>(count) : 0;
  return walk;
}

bool ArrayWalk_OffsetOutOfBounds(double offset, int32_t arrayLength) {
  return offset != 0 && (offset < -static_cast<double>(arrayLength) || offset >= arrayLength);
}

bool ArrayWalk_FromArguments(ArrayWalk& walk, int argc, BkValue* args, int offsetArg, int32_t arrayLength,
                             const char* warningName, BoundsWarning where) {
  const double offset = argc > offsetArg ? BkGR(args, offsetArg) : 0.0;
  const double length = argc > offsetArg + 1 ? BkGR(args, offsetArg + 1) : static_cast<double>(arrayLength);
  if (ArrayWalk_OffsetOutOfBounds(offset, arrayLength)) {
    if (where == BoundsWarning::Console)
      DebugConsole_Get()->Output("%s :: index is not within the array bounds.\n", warningName);
    else
      ReportScriptWarning("%s :: index is not within the array bounds.\n", warningName);
    return false;
  }
  walk = ArrayWalk_Make(offset, length, arrayLength);
  return true;
}
