// The is_* tests and typeof.
//
// Most tests compare the whole kind word, flag bits above the low 24 included, so a
// value that carries flags in its kind word is none of the plain kinds; only is_handle,
// is_numeric and typeof look at the low 24 bits alone.
#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"

namespace {

void WholeKindTest(BkValue& result, int argc, BkValue* args, uint32_t kind) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, a[0].kind == kind);
}

// The value read as a number with runtime errors suppressed: kinds that do not convert
// give 0 and leave no report behind. The suppression flag and its pending mark are put
// back afterwards, so a report pending before the test stays pending.
double RealWithoutReports(const BkValue& v) {
  const bool suppressed = g_ErrorsSuppressed;
  const bool pending = g_ErrorPending;
  g_ErrorsSuppressed = true;
  const double d = BkValue_ToReal(v);
  g_ErrorsSuppressed = suppressed;
  g_ErrorPending = pending;
  return d;
}

}  // namespace

void F_is_real(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_REAL);
}

void F_is_string(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_STRING);
}

void F_is_array(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_ARRAY);
}

void F_is_ptr(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_PTR);
}

void F_is_undefined(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_UNDEFINED);
}

void F_is_int32(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_INT32);
}

void F_is_int64(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_INT64);
}

void F_is_bool(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  WholeKindTest(result, argc, args, KIND_BOOL);
}

void F_is_handle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, BkValue_Kind(a[0]) == KIND_REF);
}

void F_is_numeric(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  switch (BkValue_Kind(a[0])) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      BkValue_AssignBool(result, true);
      return;
    default:
      BkValue_AssignBool(result, false);
  }
}

void F_is_struct(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  // Methods and weak references are structs too; instances are not.
  const BkValue& v = a[0];
  BkValue_AssignBool(result, v.kind == KIND_STRUCT && v.obj && !Object_IsInstance(v.obj));
}

void F_is_method(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, a[0].kind == KIND_STRUCT && JS_IsCallable(a[0]));
}

void F_is_callable(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, BkValue_IsMethodOrFunction(a[0]));
}

void F_is_nan(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const BkValue& v = a[0];
  bool nan;
  switch (v.kind) {
    case KIND_STRING: {
      const char* text = SharedString_Text(v.str);
      double ignored = 0.0;
      nan = *text == 0 || !ParseNumberText(text, &ignored);
      break;
    }
    case KIND_ARRAY:
    case KIND_UNDEFINED:
    case KIND_STRUCT:
      nan = true;
      break;
    default:
      nan = std::isnan(RealWithoutReports(v));
      break;
  }
  BkValue_AssignBool(result, nan);
}

void F_is_infinity(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, std::isinf(RealWithoutReports(a[0])));
}

void F_typeof(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_UNSET) ShowRuntimeError("typeof : argument is unset");
  BkValue_AssignCString(result, BkValue_KindName(a[0]));
}
