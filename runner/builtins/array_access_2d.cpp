// Two-dimensional element access: `a[i][j]` reads and the assignments compiled code
// makes into a row. The row is reached with the current owner tag switched to the
// outer array's, so copy-on-write never copies the outer array on the way in.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

// The value a row stands for: an element reference is followed.
const BkValue* FollowRow(const BkValue& row) {
  if (BkValue_Kind(row) == KIND_PTR && row.ptr) return static_cast<const BkValue*>(row.ptr);
  return &row;
}

void ReportTakenIndex(const char* format) {
  TakenIndexError e;
  if (PendingIndexError_Take(e)) ShowRuntimeError(format, e.index, e.length);
}

// The messages of one of the three row-store builtins.
struct SetMessages {
  const char* takes;
  const char* notArray;
  const char* rowNotArray;
  const char* index;
};

enum class SetResult { None, Stored, Previous };

void SetInRow(BkValue& result, BkObjectBase* self, int argc, BkValue* args, const SetMessages& m, SetResult yields) {
  if (argc != 4) {
    ShowRuntimeError("%s", m.takes);
    return;
  }
  BkValue* outer = ArrayArgument_Resolve(args[0]);
  if (BkValue_Kind(*outer) != KIND_ARRAY) {
    ShowRuntimeError("%s", m.notArray);
    return;
  }
  if (!outer->arr) {
    // Only the post form reports an array without a record.
    if (yields == SetResult::Previous) ShowRuntimeError("%s", m.takes);
    return;
  }
  const int32_t i = BkGI32(args, 1);
  const int32_t j = BkGI32(args, 2);
  ArrayOwnerScope owner(outer->arr->ownerTag);
  PendingIndexError_Clear();
  // The creating read: the outer array grows to reach row i, and row i becomes an
  // array when it is not one; the result is a reference to it.
  ValueHolder rowReference;
  Slot_ReadIndexed(rowReference.v, *outer, self, i, true, true);
  BkValue* row = BkValue_Kind(rowReference.v) == KIND_PTR ? static_cast<BkValue*>(rowReference.v.ptr) : nullptr;
  if (!row || !ArrayValue_HasRecord(*row)) {
    ShowRuntimeError("%s", m.rowNotArray);
    ReportTakenIndex(m.index);
    return;
  }
  if (yields == SetResult::Previous) {
    const bool inside = j >= 0 && j < row->arr->length;
    if (inside) BkValue_Assign(result, row->arr->elements[j]);
  }
  ValueArray_StoreElement(*row, args[3], self, j);
  TakenIndexError e;
  if (PendingIndexError_Take(e)) {
    ShowRuntimeError(m.index, e.index, e.length);
    return;
  }
  if (yields == SetResult::Stored) BkValue_Assign(result, args[3]);
}

}  // namespace

void F_internal_array_get_2D(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  BkValue* outer = ArrayArgument_Resolve(a[0]);
  if (argc != 3 || !ArrayValue_HasRecord(*outer)) {
    const bool isArray = BkValue_Kind(*outer) == KIND_ARRAY;
    ShowRuntimeError("%s", isArray ? "array_get_2D :: takes 3 arguments" : "array_get_2D :: argument 0 is not an array");
    return;
  }
  const int32_t i = BkGI32(a.data(), 1);
  const int32_t j = BkGI32(a.data(), 2);
  PendingIndexError_Clear();
  ValueHolder row;
  {
    ArrayOwnerScope owner(outer->arr->ownerTag);
    Slot_ReadIndexed(row.v, *outer, self, i, false, false);
  }
  const BkValue* rowValue = FollowRow(row.v);
  if (ArrayValue_HasRecord(*rowValue)) {
    Slot_ReadIndexed(result, const_cast<BkValue&>(*rowValue), self, j, false, false);
  } else {
    ShowRuntimeError("array_get_2D :: first referenced entry is not an array");
  }
  ReportTakenIndex("array_get_2d :: variable Index [%d] out of range [%d]");
}

void F_array_set_2D(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  static const SetMessages kMessages{"array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array",
                                     "array_set_2D :: first referenced entry is not an array",
                                     "array_set_2d :: variable Index [%d] out of range [%d]"};
  SetInRow(result, self, argc, args, kMessages, SetResult::None);
}

void F_array_set_2D_pre(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  static const SetMessages kMessages{"array_set_2d_pre :: takes 4 arguments",
                                     "array_set_2d_pre :: argument 0 is not an array",
                                     "array_set_2D_pre :: first referenced entry is not an array",
                                     "array_set_2d_pre :: variable Index [%d] out of range [%d]"};
  SetInRow(result, self, argc, args, kMessages, SetResult::Stored);
}

void F_array_set_2D_post(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  static const SetMessages kMessages{"array_set_2d_post :: takes 4 arguments",
                                     "array_set_2d_post :: argument 0 is not an array",
                                     "array_set_2D_post :: first referenced entry is not an array",
                                     "array_set_2d_post :: variable Index [%d] out of range [%d]"};
  SetInRow(result, self, argc, args, kMessages, SetResult::Previous);
}
