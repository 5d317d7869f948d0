// Set operations over arrays: array_unique(_ext), array_concat, array_union and
// array_intersection.
//
// Identity here is the value's hash key (BkValue_HashKey), not equality: the real 1 and
// the int32 1 differ, and so do 0 and -0, while two strings with the same text are the
// same. Results are collected first and then filled, so each grows once.
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"

namespace {

using KeySet = std::unordered_set<uint64_t>;

// The arguments of a builtin that takes two or more arrays; false (after the report)
// when there are fewer than two or one is not an array.
bool ReadArrayArguments(int argc, BkValue* args, const char* countMessage, std::vector<ValueArray*>& arrays) {
  if (argc < 2) {
    ShowRuntimeError("%s", countMessage);
    return false;
  }
  for (int n = 0; n < argc; ++n) {
    ValueArray* array = Arg_GetArray(args, n, false);
    if (!array && BkValue_Kind(args[n]) != KIND_ARRAY) return false;
    arrays.push_back(array);
  }
  return true;
}

int32_t LengthOf(const ValueArray* array) { return array ? array->length : 0; }

// Stores the collected elements into `result`'s array, the last first.
void FillBackwards(BkValue& result, BkObjectBase* self, const std::vector<const BkValue*>& elements) {
  for (size_t m = elements.size(); m-- > 0;)
    ValueArray_StoreElement(result, *elements[m], self, static_cast<int32_t>(m));
}

}  // namespace

void F_array_unique(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ValueArray* unique = ResultArray_New(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_unique")) return;
  ValueArray_EnsureLength(unique, walk.count);
  KeySet seen;
  int32_t count = 0;
  for (int32_t m = 0; m < walk.count; ++m) {
    const BkValue& element = array->elements[walk.At(m)];
    if (seen.insert(BkValue_HashKey(element)).second) ValueArray_StoreElement(result, element, self, count++);
  }
  ValueArray_Resize(unique, count);
}

void F_array_unique_ext(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_unique_ext")) return;
  // First occurrences are written back from the start in the walking direction; the
  // write position never passes the element being read.
  KeySet seen;
  int32_t count = 0;
  for (int32_t m = 0; m < walk.count; ++m) {
    const int32_t i = walk.At(m);
    if (!seen.insert(BkValue_HashKey(array->elements[i])).second) continue;
    const int32_t to = walk.At(count++);
    if (to != i) ValueArray_StoreElement(a[0], array->elements[i], self, to);
  }
  BkValue_AssignReal(result, count);
}

void F_array_concat(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ResultArray_New(result);
  std::vector<ValueArray*> arrays;
  if (!ReadArrayArguments(argc, args, "array_concat :: needs at least 2 arguments to operate on", arrays)) return;
  std::vector<const BkValue*> elements;
  for (ValueArray* array : arrays)
    for (int32_t i = 0; i < LengthOf(array); ++i) elements.push_back(&array->elements[i]);
  // The result's length is 32-bit.
  if (elements.size() > static_cast<size_t>(INT32_MAX)) return;
  FillBackwards(result, self, elements);
}

void F_array_union(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ResultArray_New(result);
  std::vector<ValueArray*> arrays;
  if (!ReadArrayArguments(argc, args, "array_union :: needs at least 2 arguments to operate on", arrays)) return;
  KeySet seen;
  std::vector<const BkValue*> elements;
  for (ValueArray* array : arrays)
    for (int32_t i = 0; i < LengthOf(array); ++i)
      if (seen.insert(BkValue_HashKey(array->elements[i])).second) elements.push_back(&array->elements[i]);
  FillBackwards(result, self, elements);
}

void F_array_intersection(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ResultArray_New(result);
  std::vector<ValueArray*> arrays;
  if (!ReadArrayArguments(argc, args, "array_intersection :: needs at least 2 arguments to operate on", arrays))
    return;
  // For each key, in how many of arguments 1, 2, ... (consecutively from 1) it occurs.
  std::unordered_map<uint64_t, int32_t> occurrences;
  const int32_t others = argc - 1;
  for (int32_t n = 1; n <= others; ++n) {
    const ValueArray* array = arrays[static_cast<size_t>(n)];
    for (int32_t i = 0; i < LengthOf(array); ++i) {
      const uint64_t key = BkValue_HashKey(array->elements[i]);
      if (n == 1) {
        occurrences.emplace(key, 1);
        continue;
      }
      auto found = occurrences.find(key);
      if (found != occurrences.end() && found->second == n - 1) found->second = n;
    }
  }
  ValueArray* first = arrays[0];
  KeySet taken;
  std::vector<const BkValue*> elements;
  for (int32_t i = 0; i < LengthOf(first); ++i) {
    const uint64_t key = BkValue_HashKey(first->elements[i]);
    auto found = occurrences.find(key);
    if (found != occurrences.end() && found->second == others && taken.insert(key).second)
      elements.push_back(&first->elements[i]);
  }
  FillBackwards(result, self, elements);
}
