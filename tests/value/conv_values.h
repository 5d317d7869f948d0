// Values of every kind for the conversion, argument and operator tests, and a keeper
// that releases the strings and arrays a test made.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/shared_string.h"
#include "runner/value/value.h"

namespace conv {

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
inline BkValue Ref(int32_t type, int32_t index) {
  BkValue v = Make(KIND_REF, 0);
  BkValue_ConstructRef(v, type, index);
  return v;
}
inline BkValue Ptr(const void* p) { return Make(KIND_PTR, reinterpret_cast<uintptr_t>(p)); }
inline BkValue Undefined() { return Make(KIND_UNDEFINED, 0); }
inline BkValue Unset() { return Make(KIND_UNSET, 0); }
inline BkValue Struct(BkObjectBase* o) { return Make(KIND_STRUCT, reinterpret_cast<uintptr_t>(o)); }
inline BkValue NullString() { return Make(KIND_STRING, 0); }
inline BkValue NullArray() { return Make(KIND_ARRAY, 0); }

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

// Owns the strings and arrays a test makes and releases them at the end.
class Keeper {
 public:
  Keeper() = default;
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;
  ~Keeper() {
    for (BkValue& v : owned_) BkValue_Free(v);
  }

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

 private:
  std::deque<BkValue> owned_;  // deque: references from Own stay valid
};

}  // namespace conv
