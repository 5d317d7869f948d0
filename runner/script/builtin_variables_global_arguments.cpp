// Global variables of the running script's arguments (argument_relative ..
// argument_count) and the constants (debug_mode .. infinity).
//
// The arguments are those of the bytecode being interpreted; compiled functions receive
// theirs directly, so for them these variables see no arguments.
#include <cmath>
#include <cstring>
#include <limits>

#include "runner/script/builtin_variables.h"
#include "runner/script/builtin_variable_rows.h"
#include "runner/value/gc_context.h"
#include "runner/script/runner_globals.h"
#include "runner/script/runner_services.h"
#include "runner/base/runtime_error.h"

namespace {

using namespace bvar;

constexpr int32_t kArgumentWriteRange = 16;

// [SECTION] Arguments

bool Get_argument_relative(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, Script_Arguments().relative ? 1.0 : 0.0);
}

bool Get_argument(BkObjectBase*, int32_t index, BkValue* out) {
  const ScriptArgumentState& arguments = Script_Arguments();
  if (index < 0 || index >= arguments.count) {
    ShowRuntimeError("illegal access of argument, argument is not provided to script");
    return false;
  }
  const BkValue& source = arguments.values[index];
  BkValue_Free(*out);
  out->kind = source.kind;
  out->flags = source.flags;
  if (BkValue_HoldsReference(source))
    BkValue_CopyRefArgument(*out, source);
  else
    out->bits = source.bits;
  return true;
}

bool Set_argument(BkObjectBase*, int32_t index, BkValue* value) {
  ScriptArgumentState& arguments = Script_Arguments();
  const int32_t slot = ClampIndex(index, kArgumentWriteRange);
  if (slot >= arguments.capacity) return true;  // beyond the frame's arguments: no target
  GCContextScope scope(nullptr);
  BkValue_Assign(arguments.values[slot], *value);
  return true;
}

// argument0 .. argument15: argument N, or element `index` of an array held there.
template <int32_t N>
bool GetArgumentN(BkObjectBase* self, int32_t index, BkValue* out) {
  ScriptArgumentState& arguments = Script_Arguments();
  if (arguments.count <= N) return SetUndefined(out);
  BkValue_Free(*out);
  BkValue_ConstructUnset(*out);
  return Slot_ReadIndexed(*out, arguments.values[N], self, index, false, false);
}
template <int32_t N>
bool SetArgumentN(BkObjectBase* self, int32_t index, BkValue* value) {
  ScriptArgumentState& arguments = Script_Arguments();
  if (N >= arguments.capacity) return true;
  GCContextScope scope(nullptr);
  Slot_WriteIndexed(arguments.values[N], *value, self, index);
  return true;
}

bool Get_argument_count(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, Script_Arguments().count); }

// [SECTION] Constants

bool Get_debug_mode(BkObjectBase*, int32_t, BkValue* out) {
  // The loaded game's header decides; the application lends it.
  return SetReal(out, RunnerGame_DebugOff() != 0 ? 0.0 : 1.0);
}
bool Get_pointer_invalid(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_Free(*out);
  out->kind = KIND_PTR;
  out->bits = ~uint64_t{0};
  return true;
}
bool Get_pointer_null(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_Free(*out);
  BkValue_ConstructPtr(*out, nullptr);
  return true;
}
bool Get_undefined(BkObjectBase*, int32_t, BkValue* out) { return SetUndefined(out); }
bool Get_NaN(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_Free(*out);
  out->kind = KIND_REAL;
  out->bits = 0x7FF8000000000000ull;
  return true;
}
bool Get_infinity(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, std::numeric_limits<double>::infinity());
}

#define ARGUMENT_ROW(n) {"argument" #n, GetArgumentN<n>, SetArgumentN<n>}

constexpr Row kArgumentRows[] = {
    {"argument_relative", Get_argument_relative, nullptr},
    {"argument", Get_argument, Set_argument},
    ARGUMENT_ROW(0),
    ARGUMENT_ROW(1),
    ARGUMENT_ROW(2),
    ARGUMENT_ROW(3),
    ARGUMENT_ROW(4),
    ARGUMENT_ROW(5),
    ARGUMENT_ROW(6),
    ARGUMENT_ROW(7),
    ARGUMENT_ROW(8),
    ARGUMENT_ROW(9),
    ARGUMENT_ROW(10),
    ARGUMENT_ROW(11),
    ARGUMENT_ROW(12),
    ARGUMENT_ROW(13),
    ARGUMENT_ROW(14),
    ARGUMENT_ROW(15),
    {"argument_count", Get_argument_count, nullptr},
};

#undef ARGUMENT_ROW

constexpr Row kConstantRows[] = {
    {"debug_mode", Get_debug_mode, nullptr},
    {"pointer_invalid", Get_pointer_invalid, nullptr},
    {"pointer_null", Get_pointer_null, nullptr},
    {"undefined", Get_undefined, nullptr},
    {"NaN", Get_NaN, nullptr},
    {"infinity", Get_infinity, nullptr},
};

}  // namespace

bvar::Rows bvar::GlobalArgumentRows() { return kArgumentRows; }
bvar::Rows bvar::GlobalConstantRows() { return kConstantRows; }
