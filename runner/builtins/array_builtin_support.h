// Helpers shared by the array builtin files (not an interface for other subsystems):
// the offset and length rule of the range builtins, element references, result arrays,
// owner-tag switching, pending index errors and the per-element script callback.
#pragma once

#include <cstdint>

#include "runner/value/array.h"
#include "runner/value/value.h"
#include "runner/value/value_holder.h"

// ---- The offset and length rule -----------------------------------------------------------
// The elements a range builtin visits: `count` elements from `start`, one `step` (+1
// forwards, -1 backwards) apart.
struct ArrayWalk {
  int32_t start = 0;
  int32_t count = 0;
  int32_t step = 1;
  int32_t At(int32_t m) const { return start + step * m; }
  // The lowest index visited (the start of a forward walk, the end of a backward one).
  int32_t Lowest() const { return step > 0 ? start : start - count + 1; }
};

// Steps 3 and 4 of the rule, with no bounds check: the start from offset `o` (limited to
// length - 1 when o >= 0, o + length and at least 0 when o < 0), then min(n, length - start)
// elements forwards for n >= 0 or min(-n, start + 1) backwards for n < 0. NaN reads as
// 0 for the offset and as an empty count for the length. Nothing is visited when the
// array is empty.
ArrayWalk ArrayWalk_Make(double offset, double length, int32_t arrayLength);
// Whether a non-zero offset lies outside -length .. length - 1 (step 1 of the rule).
bool ArrayWalk_OffsetOutOfBounds(double offset, int32_t arrayLength);

// Where a builtin's bounds warning goes: script warnings for all but `array_reduce`,
// which prints on the debug console.
enum class BoundsWarning { Script, Console };
// The whole rule for a builtin whose offset and length are arguments `offsetArg` and
// `offsetArg + 1` (absent ones default to 0 and the array length). False, after the
// warning "<name> :: index is not within the array bounds.\n", when the offset is out of
// bounds: the builtin then returns.
bool ArrayWalk_FromArguments(ArrayWalk& walk, int argc, BkValue* args, int offsetArg, int32_t arrayLength,
                             const char* warningName, BoundsWarning where = BoundsWarning::Script);

// ---- Arguments ----------------------------------------------------------------------------
// An array value that has a record (compiled code may pass array values without one).
inline bool ArrayValue_HasRecord(const BkValue& v) { return BkValue_Kind(v) == KIND_ARRAY && v.arr; }

// ---- Element references --------------------------------------------------------------------
// The value an "array or reference" argument stands for: the value an element reference
// (a ptr value) points at, else the argument itself. In wallpaper mode each use checks
// the reference's flags word against the reference sequence number (and advances the
// number by 16); a reference that fails is returned as it is, so the builtin reports it
// as not an array.
BkValue* ArrayArgument_Resolve(BkValue& argument);

// ---- Results and storage --------------------------------------------------------------------
// Makes `result` (released first) a new empty array owned by the current owner tag.
ValueArray* ResultArray_New(BkValue& result);
// Releases an element and leaves it undefined (the collector learns of a dropped array
// or struct reference).
void ArrayElement_Clear(BkValue& element);

// Switches the current owner tag for a scope (array writes made on behalf of an array's
// owner never copy it).
struct ArrayOwnerScope {
  int64_t saved = g_CurrentArrayOwner;
  explicit ArrayOwnerScope(int64_t tag) { g_CurrentArrayOwner = tag; }
  ~ArrayOwnerScope() { g_CurrentArrayOwner = saved; }
  ArrayOwnerScope(const ArrayOwnerScope&) = delete;
  ArrayOwnerScope& operator=(const ArrayOwnerScope&) = delete;
};

// The out-of-range index that element access recorded, taken (and cleared) so the
// builtin can report it under its own name. False when none was recorded.
struct TakenIndexError {
  int32_t index = 0;
  int32_t length = 0;
};
inline void PendingIndexError_Clear() { g_PendingIndexError.pending = false; }
bool PendingIndexError_Take(TakenIndexError& out);

// ---- Script callbacks -------------------------------------------------------------------------
// Calls a callback (method value) once per element, as the callback builtins do:
// through Method_CallValueWithOther with the builtin's self and other, passing counted
// copies that this object owns and releases (so a callback that throws leaks nothing).
// A callback may change the array it walks, so each call reads its element afresh.
class ElementCallback {
 public:
  ElementCallback(BkObjectBase* self, BkObjectBase* other, const BkValue& callback);
  ~ElementCallback();
  ElementCallback(const ElementCallback&) = delete;
  ElementCallback& operator=(const ElementCallback&) = delete;

  // Calls with (element `index`, index). False when the array no longer has that element
  // (the callback shrank it) or a thrown value is unwinding: the walk then stops.
  bool Call(ValueArray* array, int32_t index);
  // Calls with (accumulator, element `index`, index), as `array_reduce` does.
  bool CallWithAccumulator(const BkValue& accumulator, ValueArray* array, int32_t index);
  // Calls with one number argument, as `array_create_ext` does.
  bool CallWithIndex(int32_t index);

  // The element the last call visited (a copy of its own: the callback may overwrite
  // the argument it was given), and what the callback returned.
  const BkValue& Element() const { return element_.v; }
  BkValue& Result() { return result_.v; }
  bool ResultIsTrue() const;

 private:
  // Copies element `index` (false when the array no longer has it).
  bool TakeElement(ValueArray* array, int32_t index);
  bool Invoke(int argc);
  void ReleaseArguments();

  BkObjectBase* self_;
  BkObjectBase* other_;
  const BkValue& callback_;
  BkValue arguments_[3];
  ValueHolder element_;
  ValueHolder result_;
};
