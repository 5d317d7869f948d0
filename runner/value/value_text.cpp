// The text form of a value: what string(), show_debug_message and messages print.
//
// Arrays and structs nest, and both can contain themselves, so the writer keeps one
// process-wide set of the array records and objects it is writing now and prints a
// recursion warning instead of descending into one of them again. A struct prints
// through its own "toString", which is script code or Struct_ToString; that code may
// write values again (which is why the set and the nesting depth are process-wide and
// not locals of one call), and may throw, which is why both are kept by scope guards.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/array.h"
#include "runner/value/asset_names.h"
#include "runner/value/convert.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace {

// [SECTION] Records and objects being written: a sorted array of pointers.
struct BeingWrittenSet {
  uintptr_t* items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
BeingWrittenSet g_BeingWritten;
int32_t g_NestingDepth = 0;

// First position whose pointer is not below p.
int32_t LowerBound(uintptr_t p) {
  const BeingWrittenSet& set = g_BeingWritten;
  return static_cast<int32_t>(std::lower_bound(set.items, set.items + set.count, p) - set.items);
}

// First position whose pointer is above p: insertion keeps equal pointers in arrival order.
int32_t UpperBound(uintptr_t p) {
  const BeingWrittenSet& set = g_BeingWritten;
  return static_cast<int32_t>(std::upper_bound(set.items, set.items + set.count, p) - set.items);
}

bool BeingWritten_Contains(const void* p) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  const int32_t i = LowerBound(key);
  return i < g_BeingWritten.count && g_BeingWritten.items[i] == key;
}

void BeingWritten_Insert(const void* p) {
  BeingWrittenSet& set = g_BeingWritten;
  if (set.count == set.capacity) {
    set.capacity = set.capacity < 10 ? 10 : set.capacity + set.capacity / 2;
    set.items = static_cast<uintptr_t*>(ZV_REALLOC(set.items, sizeof(uintptr_t) * set.capacity));
  }
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  const int32_t at = UpperBound(key);
  std::memmove(set.items + at + 1, set.items + at, sizeof(uintptr_t) * (set.count - at));
  set.items[at] = key;
  ++set.count;
}

void BeingWritten_Remove(const void* p) {
  BeingWrittenSet& set = g_BeingWritten;
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  const int32_t at = LowerBound(key);
  if (at >= set.count || set.items[at] != key) {
    DebugConsole_Printf("This should not happen\n");
    return;
  }
  std::memmove(set.items + at, set.items + at + 1, sizeof(uintptr_t) * (set.count - at - 1));
  --set.count;
}

// [SECTION] Scope guards: hold their state across script code that may throw.
class WritingScope {
 public:
  explicit WritingScope(const void* p) : p_(p) { BeingWritten_Insert(p); }
  ~WritingScope() { BeingWritten_Remove(p_); }
  WritingScope(const WritingScope&) = delete;
  WritingScope& operator=(const WritingScope&) = delete;

 private:
  const void* p_;
};

class NestingScope {
 public:
  NestingScope() { ++g_NestingDepth; }
  ~NestingScope() { --g_NestingDepth; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

// A struct's toString starts at depth 0: its own text is not "inside" anything.
class DepthOverride {
 public:
  explicit DepthOverride(int32_t depth) : saved_(g_NestingDepth) { g_NestingDepth = depth; }
  ~DepthOverride() { g_NestingDepth = saved_; }
  DepthOverride(const DepthOverride&) = delete;
  DepthOverride& operator=(const DepthOverride&) = delete;

 private:
  int32_t saved_;
};

// A value read for printing: a counted copy, released however the write ends.
struct ScopedValue {
  BkValue v;
  ScopedValue() {
    v.bits = 0;
    v.flags = 0;
    v.kind = KIND_UNSET;
  }
  ~ScopedValue() { BkValue_Free(v); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
};

// [SECTION] Output.
void Append(TextOutput& out, const char* text, size_t n) {
  const int64_t needed = out.position + static_cast<int64_t>(n) + 1;  // and the terminator
  if (needed > out.capacity) {
    const int64_t grown = out.capacity * 2 > needed ? out.capacity * 2 : needed;
    out.data = static_cast<char*>(ZV_REALLOC(out.data, static_cast<size_t>(grown)));
    out.capacity = grown;
  }
  std::memcpy(out.data + out.position, text, n);
  out.position += static_cast<int64_t>(n);
  out.data[out.position] = '\0';
}

void Append(TextOutput& out, const char* text) { Append(out, text, std::strlen(text)); }

[[gnu::format(printf, 2, 3)]] void AppendFormat(TextOutput& out, const char* format, ...) {
  char buffer[512];  // "%.2f" of the largest double needs 313
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) Append(out, buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

void WriteNumber(TextOutput& out, double d) {
  if (std::isnan(d)) {
    Append(out, "NaN");
  } else if (std::isinf(d)) {
    Append(out, d > 0 ? "inf" : "-inf");
  } else {
    const int64_t whole = Real_TruncateToInt64(d);
    if (static_cast<double>(whole) == d)
      AppendFormat(out, "%" PRId64, whole);
    else
      AppendFormat(out, "%.2f", d);  // two decimals, never trimmed: 1.5 prints 1.50
  }
}

void WriteArray(TextOutput& out, const BkValue& v) {
  NestingScope nested;
  ValueArray* array = v.arr;
  if (!array || BeingWritten_Contains(array)) {
    Append(out, "\"Warning: recursive array found\"");
    return;
  }
  WritingScope writing(array);
  Append(out, "[ ");
  for (int32_t i = 0; i < array->length; ++i) {
    if (i > 0) Append(out, ",");
    ScopedValue element;
    // Through the slot reader so that accessor elements print what their getter gives.
    Slot_ReadIndexed(element.v, const_cast<BkValue&>(v), nullptr, i, false, false);
    BkValue_WriteAsText(out, element.v);
  }
  Append(out, " ]");
}

void WriteStruct(TextOutput& out, BkObjectBase* object) {
  if (!object) {
    Append(out, "null");
    return;
  }
  NestingScope nested;
  if (BeingWritten_Contains(object)) {
    Append(out, "\"Warning: recursive struct found\"");
    return;
  }
  WritingScope writing(object);
  const int32_t toStringId = VariableName_FindId("toString");
  if (toStringId < 0) return;  // no struct has ever had one
  ScopedValue member;
  Variable_GetOnObject(object, toStringId, ARRAY_INDEX_NONE, &member.v, false, false);
  if (!JS_IsCallable(member.v)) return;
  ScopedValue result;
  {
    DepthOverride topLevel(0);
    Method_CallValue(object, &result.v, member.v, 0, nullptr);
  }
  if (BkValue_Kind(result.v) == KIND_STRING && result.v.str && result.v.str->text) Append(out, result.v.str->text);
}

void WriteReference(TextOutput& out, const BkValue& v) {
  const int32_t type = BkValue_RefType(v);
  const int32_t index = BkValue_RefIndex(v);
  const char* typeName = RefType_GetName(type);
  // Assets print by name when they have one: "ref sprite spr_player".
  if (type >= 0x1000000 && type <= 0x1FFFFFF && index >= 0) {
    const char* name = Asset_GetName(type & 0xFFFFFF, index);
    if (name && std::strcmp(name, "<undefined>") != 0) {
      AppendFormat(out, "ref %s %s", typeName, name);
      return;
    }
  }
  AppendFormat(out, "ref %s %d", typeName, index);
}

}  // namespace

bool ValueText_IsBeingWritten(const void* recordOrObject) { return BeingWritten_Contains(recordOrObject); }
int32_t ValueText_NestingDepth() { return g_NestingDepth; }
void ValueText_SetNestingDepth(int32_t depth) { g_NestingDepth = depth; }

void TextOutput_Free(TextOutput& out) {
  if (out.data) ZV_FREE(out.data);
  out.data = nullptr;
  out.position = 0;
  out.capacity = 0;
}

void BkValue_WriteAsText(TextOutput& out, const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
      WriteNumber(out, v.real);
      break;
    case KIND_STRING: {
      if (!v.str || !v.str->text) break;
      // Inside an array or struct a string is quoted, so ["1"] and [1] differ.
      if (g_NestingDepth > 0) Append(out, "\"");
      Append(out, v.str->text);
      if (g_NestingDepth > 0) Append(out, "\"");
      break;
    }
    case KIND_ARRAY:
      WriteArray(out, v);
      break;
    case KIND_PTR:
      if (v.ptr)
        AppendFormat(out, "%p", v.ptr);
      else
        Append(out, "null");
      break;
    case KIND_UNDEFINED:
      Append(out, "undefined");
      break;
    case KIND_STRUCT:
      WriteStruct(out, v.obj);
      break;
    case KIND_INT32:
      AppendFormat(out, "%d", v.i32);
      break;
    case KIND_INT64:
      AppendFormat(out, "%" PRId64, v.i64);
      break;
    case KIND_BOOL:
      Append(out, v.real != 0.0 ? "1" : "0");  // NaN is not 0
      break;
    case KIND_REF:
      WriteReference(out, v);
      break;
    case KIND_UNSET:
      ShowRuntimeError("STRING argument is unset");
      break;
    default:
      break;  // the vector kinds, null, accessor and iterator have no text
  }
}

const char* BkValue_TextInFrameArena(const BkValue& v) {
  TextOutput out;
  struct Release {
    TextOutput& out;
    ~Release() { TextOutput_Free(out); }
  } release{out};
  BkValue_WriteAsText(out, v);
  const size_t length = static_cast<size_t>(out.position);
  char* text = static_cast<char*>(GCNursery_Alloc(static_cast<uint32_t>(length + 1)));
  if (length) std::memcpy(text, out.data, length);
  text[length] = '\0';
  return text;
}
