// Shared by the files of every layer that define builtin variables: the conventions every
// getter and setter follows, and the tables of rows each group exports in registration
// order.
//
// Conventions:
// - A getter overwrites its result and answers true; false only after an error report.
//   Numbers are reals; 32-bit float fields are widened, integer fields converted exactly.
// - A setter takes a real's payload as it is and converts any other kind with
//   BkValue_ToReal (whose reports name the wrong kind). Float fields receive the number
//   narrowed to 32 bits; integer fields the number rounded to nearest, ties to even.
// - Flags use one of three rules, named per variable: nonzero (rounded value is not 0),
//   at-least-one (rounded value is 1 or more) or above-half (the value itself > 0.5).
// - An absent reference is index -1 of its type; no instance is index -4.
// - Array-capable variables take an index outside their range (the no-index access
//   included) as 0.
// - Instance getters and setters act on self; when self is not an instance a read gives
//   undefined and a write is refused without a report.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/value.h"
#include "runner/value/variables.h"

namespace bvar {

// ---- Rows --------------------------------------------------------------------------------
struct Row {
  const char* name;
  BuiltinVariableGetter getter;
  BuiltinVariableSetter setter;  // null: read-only
};
using Rows = std::span<const Row>;

// Global variables of the script runtime (the instance layer, rooms and the builtins
// own the rest: instance_builtin_variables.h, platform_builtins.h).
Rows GlobalArgumentRows();        // argument_relative .. argument_count
Rows GlobalConstantRows();        // debug_mode .. infinity
Rows GlobalCounterRows();         // transition_kind .. health
Rows GlobalGameRows();            // game_id .. program_directory
Rows GlobalDisplayCounterRows();  // cursor_sprite .. caption_health
Rows GlobalTimeEventRows();       // fps .. event_action
Rows GlobalErrorRows();           // error_occurred, error_last

// ---- Reading the written value -----------------------------------------------------------
inline double Number(const BkValue* value) {
  return BkValue_Kind(*value) == KIND_REAL ? value->real : BkValue_ToReal(*value);
}
// IEEE narrowing: out-of-range finite values become infinities (a plain cast would be
// undefined behaviour for them).
inline float NarrowToFloat(double d) {
  if (d > FLT_MAX) return INFINITY;
  if (d < -FLT_MAX) return -INFINITY;
  return static_cast<float>(d);
}
// Round to nearest, ties to even; NaN and values out of range give the most negative
// integer, as the processor's conversion does.
inline int32_t RoundToInt(double d) {
  const double r = std::nearbyint(d);
  return (r > -2147483649.0 && r < 2147483648.0) ? static_cast<int32_t>(r) : INT32_MIN;
}
inline bool NonzeroRule(double d) { return RoundToInt(d) != 0; }
inline bool AtLeastOneRule(double d) { return RoundToInt(d) >= 1; }
inline bool AboveHalfRule(double d) { return d > 0.5; }
inline int32_t ClampIndex(int32_t index, int32_t range) { return index >= 0 && index < range ? index : 0; }

// ---- Writing results ---------------------------------------------------------------------
inline bool SetReal(BkValue* out, double d) {
  BkValue_AssignReal(*out, d);
  return true;
}
inline bool SetFlag(BkValue* out, uint32_t flags, uint32_t bit) { return SetReal(out, (flags & bit) ? 1.0 : 0.0); }
inline bool SetRef(BkValue* out, int32_t type, int32_t index) {
  BkValue_Free(*out);
  BkValue_ConstructRef(*out, type, index);
  return true;
}
inline bool SetUndefined(BkValue* out) {
  BkValue_AssignUndefined(*out);
  return true;
}
// Shares a string record (count raised); an absent record gives the empty string.
bool SetSharedString(BkValue* out, SharedString* record);
bool SetText(BkValue* out, const char* text);
// Replaces a stored record by the written string's record (count raised); other kinds
// leave it as it is.
void StoreSharedString(SharedString*& stored, const BkValue* value);

// True when the value names "no asset": the number -1 or a reference of index -1.
inline bool IsNoAsset(const BkValue* value) {
  const uint32_t kind = BkValue_Kind(*value);
  return (kind == KIND_REAL && value->real == -1.0) || (kind == KIND_REF && BkValue_RefIndex(*value) == -1);
}

}  // namespace bvar
