// array_sort: sorts a whole array ascending, descending, or by a script comparator.
//
// The sort orders a list of element positions and only then moves the elements, as
// raw 16-byte values, into that order. A comparator is script code: it may throw, or
// change the array under the sort, or answer inconsistently. Sorting positions keeps
// all of that safe: a throw leaves the array as it was, the elements are read afresh
// for every comparison, and the final move is a permutation of the slots (no count
// changes). The sort is a merge sort, which stays within bounds for any comparator;
// elements that compare equal keep their order, which callers must not rely on.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/script/calls.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/operators.h"

namespace {

// The comparator's callback and the self and other of the sort that called it. Nested
// sorts (a comparator that sorts) push their own record.
struct SortContext {
  BkValue callback;  // a method value; not counted (the collector owns it)
  BkObjectBase* self;
  BkObjectBase* other;
};
std::deque<SortContext> g_SortContextStack;

// Pushes a record for one sort and pops it on every exit, a throwing comparator's too.
struct SortContextScope {
  SortContextScope(const BkValue& callback, BkObjectBase* self, BkObjectBase* other) {
    g_SortContextStack.push_back(SortContext{callback, self, other});
  }
  ~SortContextScope() { g_SortContextStack.pop_back(); }
  SortContextScope(const SortContextScope&) = delete;
  SortContextScope& operator=(const SortContextScope&) = delete;
};

using Comparator = int32_t (*)(const BkValue*, const BkValue*);

class PositionSort {
 public:
  PositionSort(ValueArray* array, Comparator compare) : array_(array), compare_(compare) {}

  // Sorts positions 0 .. length - 1 of the array, then moves the elements.
  void Run() {
    const int32_t length = array_->length;
    std::vector<int32_t> order(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) order[static_cast<size_t>(i)] = i;
    std::vector<int32_t> scratch(order.size());
    // Bottom-up merge sort: runs of `width` merged pairwise.
    for (size_t width = 1; width < order.size(); width *= 2) {
      for (size_t low = 0; low < order.size(); low += 2 * width) {
        const size_t middle = std::min(low + width, order.size());
        const size_t high = std::min(low + 2 * width, order.size());
        Merge(order, scratch, low, middle, high);
      }
      order.swap(scratch);
    }
    Apply(order, length);
  }

 private:
  // The element at a position, or undefined when the comparator shrank the array.
  const BkValue* At(int32_t position) const {
    static const BkValue kUndefined = {{0}, 0, KIND_UNDEFINED};
    return position < array_->length ? &array_->elements[position] : &kUndefined;
  }

  void Merge(const std::vector<int32_t>& from, std::vector<int32_t>& to, size_t low, size_t middle, size_t high) const {
    size_t left = low, right = middle, out = low;
    while (left < middle && right < high) {
      // The right one goes first only when the left one orders after it; a pair the
      // comparator cannot order (-2) counts as the first before the second.
      if (compare_(At(from[left]), At(from[right])) > 0)
        to[out++] = from[right++];
      else
        to[out++] = from[left++];
    }
    while (left < middle) to[out++] = from[left++];
    while (right < high) to[out++] = from[right++];
  }

  // Moves the elements into the sorted order. A comparator that shrank the array below
  // the sorted length leaves it as the comparator left it.
  void Apply(const std::vector<int32_t>& order, int32_t length) {
    if (array_->length < length) return;
    std::vector<BkValue> before(array_->elements, array_->elements + length);
    for (int32_t m = 0; m < length; ++m) array_->elements[m] = before[static_cast<size_t>(order[static_cast<size_t>(m)])];
  }

  ValueArray* array_;
  Comparator compare_;
};

}  // namespace

int32_t Sort_CompareAscending(const BkValue* a, const BkValue* b) {
  // A pair that cannot be ordered gives -2: the first before the second.
  return BkValue_Compare(*a, *b, g_CompareEpsilon, false);
}

int32_t Sort_CompareDescending(const BkValue* a, const BkValue* b) {
  // Negated, so a pair that cannot be ordered puts the first after the second.
  return -BkValue_Compare(*a, *b, g_CompareEpsilon, false);
}

int32_t Sort_CompareByMethod(const BkValue* a, const BkValue* b) {
  const SortContext& context = g_SortContextStack.back();
  // The comparator gets copies: it may keep or change its arguments.
  ValueHolder first, second, answer;
  BkValue_InitCopy(first.v, *a);
  BkValue_InitCopy(second.v, *b);
  BkValue_SetUndefined(answer.v);
  BkValue* arguments[2] = {&first.v, &second.v};
  CallMethodValue(context.self, context.other, &answer.v, 2, context.callback, arguments);
  // Truncated toward zero: a comparator answering 0.5 calls the pair equal.
  return BkValue_ToInt32(answer.v);
}

void F_array_sort(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<2> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  if (BkValue_Kind(a[1]) == KIND_BOOL) {
    PositionSort(array, a[1].real != 0 ? Sort_CompareAscending : Sort_CompareDescending).Run();
    return;
  }
  const BkValue* callback = Arg_GetCallable(a.data(), 1, self, other);
  if (!callback) return;
  SortContextScope context(*callback, self, other);
  PositionSort(array, Sort_CompareByMethod).Run();
}
