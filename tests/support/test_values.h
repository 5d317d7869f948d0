// Values of every kind for tests, made bit by bit as compiled code leaves them (flags
// clear), an owner for results, a keeper for the strings and arrays a test makes, and the
// text form of a value for messages. One set for every test folder.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value.h"

namespace tv {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// A value of `kind` whose payload is `bits`; nothing is counted or copied.
inline BkValue Make(uint32_t kind, uint64_t bits) {
  BkValue v;
  v.bits = bits;
  v.flags = 0;
  v.kind = kind;
  return v;
}
inline BkValue Real(double d) {
  BkValue v = Make(KIND_REAL, 0);
  v.real = d;
  return v;
}
inline BkValue Bool(bool b) {
  BkValue v = Real(b ? 1.0 : 0.0);
  v.kind = KIND_BOOL;
  return v;
}
// A bool whose payload is some other double (NaN, 0.3): readers differ on those.
inline BkValue BoolPayload(double d) {
  BkValue v = Real(d);
  v.kind = KIND_BOOL;
  return v;
}
inline BkValue Int32(int32_t i) { return Make(KIND_INT32, static_cast<uint32_t>(i)); }
inline BkValue Int64(int64_t i) { return Make(KIND_INT64, static_cast<uint64_t>(i)); }
// A typed reference (an asset, a layer, an instance) of `type` to `index`.
inline BkValue Ref(int32_t type, int32_t index) {
  BkValue v = Make(KIND_REF, 0);
  BkValue_ConstructRef(v, type, index);
  return v;
}
inline BkValue Ptr(const void* p) { return Make(KIND_PTR, reinterpret_cast<uintptr_t>(p)); }
inline BkValue Undefined() { return Make(KIND_UNDEFINED, 0); }
inline BkValue Unset() { return Make(KIND_UNSET, 0); }
// A struct value over `o`, uncounted: the test keeps `o` alive by other means.
inline BkValue Struct(BkObjectBase* o) { return Make(KIND_STRUCT, reinterpret_cast<uintptr_t>(o)); }
// A string value owning a new record; the caller releases it.
inline BkValue NewString(const char* text) {
  BkValue v = Make(KIND_STRING, 0);
  BkValue_ConstructCString(v, text);
  return v;
}
// A new standard struct with the members given as name/value pairs (flags 7), left to
// the collector.
inline BkObjectBase* NewStandardStruct(std::initializer_list<std::pair<const char*, BkValue>> members = {}) {
  BkValue v;
  v.flags = 0;
  StructPrototype_Init(v);
  for (const auto& [name, value] : members) v.obj->SetMemberValue(name, value, 7);
  return v.obj;
}
// A string or array value with no record behind it, as a failed read can leave.
inline BkValue NullString() { return Make(KIND_STRING, 0); }
inline BkValue NullArray() { return Make(KIND_ARRAY, 0); }

// A result or temporary the test owns; released when it goes.
class Owned {
 public:
  Owned() { BkValue_SetUndefined(v); }
  explicit Owned(const BkValue& value) { BkValue_InitCopy(v, value); }
  Owned(Owned&& other) noexcept : v(other.v) { BkValue_SetUndefined(other.v); }
  Owned& operator=(Owned&&) = delete;
  Owned(const Owned&) = delete;
  ~Owned() { BkValue_Free(v); }
  uint32_t kind() const { return BkValue_Kind(v); }
  BkObjectBase* object() const { return kind() == KIND_STRUCT ? v.obj : nullptr; }
  std::string text() const { return kind() == KIND_STRING ? SharedString_Text(v.str) : "<" + std::to_string(kind()) + ">"; }
  BkValue v;
};

// Owns the strings and arrays a test makes and releases them when it goes.
class ValueKeeper {
 public:
  ValueKeeper() = default;
  ValueKeeper(const ValueKeeper&) = delete;
  ValueKeeper& operator=(const ValueKeeper&) = delete;
  ~ValueKeeper() { Release(); }

  BkValue Str(const char* text) {
    BkValue v = Make(KIND_STRING, 0);
    BkValue_ConstructCString(v, text);
    owned_.push_back(v);
    return v;
  }
  BkValue Array(std::initializer_list<BkValue> elements) {
    BkValue v = Make(KIND_ARRAY, 0);
    v.arr = ValueArray_Create();
    for (const BkValue& e : elements) BkValue_ArrayAppend(v, e);
    owned_.push_back(v);
    return v;
  }
  // Takes over a value the test made (a result), releasing it at the end.
  BkValue& Own(const BkValue& v) {
    owned_.push_back(v);
    return owned_.back();
  }
  // Releases everything now (a fixture whose teardown checks that nothing is left).
  void Release() {
    for (BkValue& v : owned_) BkValue_Free(v);
    owned_.clear();
  }

 private:
  std::deque<BkValue> owned_;  // deque: references from Own stay valid
};

// The text form of a value, as a std::string.
inline std::string Text(const BkValue& v) {
  struct Output {
    TextOutput out;
    ~Output() { TextOutput_Free(out); }  // also when a toString throws
  } output;
  BkValue_WriteAsText(output.out, v);
  return output.out.data ? output.out.data : "";
}
// "kind text", e.g. "int32 7" or "number 7.50": one string that shows a wrong kind and a
// wrong value alike.
inline std::string Describe(const BkValue& v) { return std::string(BkValue_KindName(v)) + " " + Text(v); }

}  // namespace tv
