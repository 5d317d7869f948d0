// string_foreach: calls a script callback with each character of a range of a text and
// its 1-based position. The callback may throw; everything held here is released by
// scope, so a script exception passes through without leaking.
#include <algorithm>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"

void F_string_foreach(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<4> a(argc, args);
  BkValue_AssignUndefined(result);
  // The text is held by a counted copy: the callback may overwrite the variable the
  // argument came from, which must not free the text under the walk.
  ValueHolder held;
  BkValue_InitCopy(held.v, a[0]);
  const char* text = BkGS(&held.v, 0);
  const BkValue* callable = Arg_GetCallable(a.data(), 1, self, other);
  if (!callable) return;
  // Held by value: a callable made from a function index lives in scratch memory.
  const BkValue callee = *callable;

  const int64_t length = Utf8_Length(text);
  const int64_t position = argc >= 3 ? BkGI32(a.data(), 2) : 1;
  const int64_t count = argc >= 4 ? BkGI32(a.data(), 3) : length;
  const int64_t p = position > 0 ? position - 1 : position;
  if (p < -length || p >= length) {
    ReportScriptWarning("string_foreach :: index is not within the string bounds.\n");
    return;
  }
  const int64_t start = p >= 0 ? std::min(p, length - 1) : std::max(p + length, int64_t{0});
  const int64_t visited = count >= 0 ? std::min(count, length - start) : std::min(-count, start + 1);

  // Character starts up to the last one visited; backward walks step back over the
  // characters passed on the way in.
  const int64_t last = count >= 0 ? start + visited - 1 : start;
  std::vector<const char*> starts;
  starts.reserve(static_cast<size_t>(last + 2));
  for (const char* q = text; static_cast<int64_t>(starts.size()) <= last && *q; q = Utf8_Next(q)) starts.push_back(q);
  const auto known = static_cast<int64_t>(starts.size());

  for (int64_t i = 0; i < visited; ++i) {
    const int64_t index = count >= 0 ? start + i : start - i;
    if (index < 0 || index >= known) break;  // broken text holds fewer characters than it counts
    const char* at = starts[static_cast<size_t>(index)];
    BkValue arguments[2];
    ValueHolder character;
    StringResult_Assign(character.v, at, Utf8_CharLength(at));
    arguments[0] = character.v;  // passed without taking a reference
    arguments[1].flags = 0;
    BkValue_ConstructReal(arguments[1], static_cast<double>(index + 1));
    ValueHolder discarded;
    Method_CallValueWithOther(self, other, &discarded.v, callee, 2, arguments);
  }
}
