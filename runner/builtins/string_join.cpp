// Joining and concatenating the texts of values, given as arguments or as a range of an
// array. Each text is appended as soon as it is read: reading the text of a struct runs
// its toString, which may change the array, so elements are looked up afresh each time.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

// Appends the texts of the elements the walk visits, `separator` between them. Stops
// early when a toString shortened the array under the walk.
void AppendWalkTexts(StringBuilder& out, const BkValue& arrayValue, const ArrayWalk& walk, const char* separator) {
  for (int32_t m = 0; m < walk.count; ++m) {
    const int32_t index = walk.At(m);
    ValueArray* array = arrayValue.arr;
    if (!array || index < 0 || index >= array->length) break;
    if (m > 0 && separator) out.Append(separator);
    out.Append(BkGS(array->elements, index));
  }
}

int32_t ArrayLength(const BkValue& v) { return v.arr ? v.arr->length : 0; }

// Joins the texts of the range of the array in argument `arrayArg` (the offset and
// length follow it, by the array range builtins' rule and with its bounds warning),
// `separator` between them.
void JoinArrayRange(BkValue& result, int argc, BkValue* args, int arrayArg, const char* separator,
                    const char* builtinName) {
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, arrayArg + 1, ArrayLength(args[arrayArg]), builtinName)) return;
  StringBuilder out;
  AppendWalkTexts(out, args[arrayArg], walk, separator);
  StringResult_Assign(result, out);
}

}  // namespace

void F_string_join(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  StringBuilder out;
  if (argc >= 2) {
    const char* delimiter = BkGS(args, 0);
    for (int i = 1; i < argc; ++i) {
      if (i > 1) out.Append(delimiter);
      out.Append(BkGS(args, i));
    }
  }
  StringResult_Assign(result, out);
}

void F_string_join_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc < 2) {
    StringResult_Assign(result, "", 0);
    return;
  }
  const char* delimiter = BkGS(args, 0);
  if (BkValue_Kind(args[1]) != KIND_ARRAY) {
    ShowRuntimeError("string_join_ext :: argument 1 is not an array");
    return;
  }
  JoinArrayRange(result, argc, args, 1, delimiter, "string_join_ext");
}

void F_string_concat(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc <= 0) {
    ShowRuntimeError("string_concat :: needs at least 1 argument to operate on");
    return;
  }
  if (argc == 1 && BkValue_Kind(args[0]) == KIND_STRING) {
    BkValue_Assign(result, args[0]);  // the same string, one more reference
    return;
  }
  StringBuilder out;
  for (int i = 0; i < argc; ++i) out.Append(BkGS(args, i));
  StringResult_Assign(result, out);
}

void F_string_concat_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc <= 0 || BkValue_Kind(args[0]) != KIND_ARRAY) {
    ShowRuntimeError("string_concat_ext :: argument 0 is not an array");
    return;
  }
  JoinArrayRange(result, argc, args, 0, nullptr, "string_concat_ext");
}
