// The compiled-code interface: a thin C++ layer over the runtime interface that the
// game's compiled scripts are written on.
//
// The game's scripts exist here only in compiled form, one C++ function per script
// function, method, constructor and object event. This header makes such a function
// read like the script it stands for:
//
//   // Script: advanceUpgradeTier(key, tier)
//   Value advanceUpgradeTier(Self self, Other other, Args args) {
//     FrameOf<advanceUpgradeTier> frame(1);          // named as registered below
//     Value key = args[0], tier = args[1];
//     if (!variable_struct_exists(global[v_activeUpgrades], key)) return undefined;
//     Value state = global[v_activeUpgrades][key];   // member by name at run time
//     frame.line = 4;
//     state[v_tier] = floor(tier);                   // member by slot, bound at link time
//     return undefined;
//   }
//   ZVK_SCRIPT(advanceUpgradeTier);
//
// Everything here is inline and allocation-free on the common paths: a Value is a
// BkValue (same 16 bytes) that releases itself, member access goes by slot id through
// name link records resolved once, builtins are called by index, trace frames are RAII
// so an exception pops them too, and string literals are made once at program start.
// The typed builtin wrappers (variable_struct_exists, floor ...) are in
// compiled_builtins.h; object events, registered by their kind, in compiled_events.h.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runner/script/calls.h"
#include "runner/script/compiled_slow_paths.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc_context.h"
#include "runner/value/struct_literal.h"
#include "runner/base/trace_frame.h"
#include "runner/script/with_block.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/operators.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace zvk {

class Value;
class Self;

// ---- Name link records --------------------------------------------------------------
// Compiled code names every variable, builtin and script through a record of a name and
// an id; the ids are filled by name when the compiled code is linked to the game data.
// Records register themselves at program start (compiled code's are static) and leave
// the list when destroyed, so a record may also live for a scope only.

struct VarLink {
  const char* name;
  int32_t id = -1;
  VarLink* next;
  explicit VarLink(const char* variableName);
  ~VarLink();
  VarLink(const VarLink&) = delete;
  VarLink& operator=(const VarLink&) = delete;
};

// A builtin instance or global variable (x, y, room_speed ...): read and written through
// the builtin-variable table, never as a plain member.
struct BuiltinVarLink {
  const char* name;
  int32_t id = -1;
  BuiltinVarLink* next;
  explicit BuiltinVarLink(const char* variableName);
  ~BuiltinVarLink();
  BuiltinVarLink(const BuiltinVarLink&) = delete;
  BuiltinVarLink& operator=(const BuiltinVarLink&) = delete;
};

struct FunctionLink {
  const char* name;
  int32_t index = -1;
  FunctionLink* next;
  explicit FunctionLink(const char* functionName);
  ~FunctionLink();
  FunctionLink(const FunctionLink&) = delete;
  FunctionLink& operator=(const FunctionLink&) = delete;
};

// The first name compiled code links to that names nothing: a builtin variable, or a
// function (builtin, script or extension function).
struct MissingLink {
  const char* name = nullptr;
  bool variable = false;
};
// Resolves every link record (variable names added to the tables, functions by name).
// Answers false and says in `missing` which name was unknown first; the records of
// unknown names keep the id -1.
bool Links_Resolve(MissingLink* missing);

// ---- Values -----------------------------------------------------------------------------

// The value operations are always inlined, whatever the caller's size: a copy left out
// of line, or split in two by the compiler, takes its value's address and keeps the
// value in memory.
#define ZV_INLINE [[gnu::always_inline]] inline

// A number truncated to int32 as Real_TruncateToInt32 does it (out of range and NaN
// give INT32_MIN), in the one instruction x86-64 has for exactly that: no range
// compares before it, so an index or a remainder costs one conversion.
ZV_INLINE int32_t Compiled_TruncateToInt32(double d) {
#if defined(__SSE2__)
  return _mm_cvttsd_si32(_mm_set_sd(d));
#else
  return Real_TruncateToInt32(d);
#endif
}

// Real_IntegralRemainder for compiled code: an integral left operand is one that
// survives the conversion unchanged (out of range and NaN never do), so the range
// test is the conversion itself.
ZV_INLINE bool Compiled_IntegralRemainder(double l, double r, double* out) {
  const double divisor = std::fabs(r);
  if (!(divisor >= 1.0 && divisor < 2147483648.0)) return false;
  const int32_t li = Compiled_TruncateToInt32(l);
  const int32_t ri = static_cast<int32_t>(divisor);
  if (static_cast<double>(li) != l || ri != divisor) return false;
  *out = std::copysign(static_cast<double>(li % ri), l);
  return true;
}


// A value owned by compiled code: released when it goes out of scope. Layout-compatible
// with BkValue, so arrays of Values are argument arrays.
//
// A Value never hands its own address to out-of-line code: copies, releases and the
// slow cases of its operators pass bits by value (compiled_slow_paths.h). So a local
// that holds numbers (a loop counter, a sum) stays in registers, and the compiler sees
// through `x = x + 1` as it sees through `x += 1`.
class Value : public BkValue {
 public:
  ZV_INLINE Value() { flags = 0; kind = KIND_UNDEFINED; real = 0.0; }
  ZV_INLINE Value(double d) { flags = 0; kind = KIND_REAL; real = d; }
  ZV_INLINE Value(int i) { flags = 0; kind = KIND_REAL; real = i; }
  ZV_INLINE Value(int64_t i) { flags = 0; kind = KIND_INT64; i64 = i; }
  // Exactly bool: a text or pointer must not turn into `true` through the bool conversion.
  template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  ZV_INLINE Value(B b) { flags = 0; kind = KIND_BOOL; real = b ? 1.0 : 0.0; }
  ZV_INLINE Value(BkObjectBase* o) { flags = 0; kind = KIND_STRUCT; obj = o; }
  // A new string holding a copy of the text. For literals use "text"_s, made once.
  ZV_INLINE explicit Value(const char* text) { flags = 0; BkValue_ConstructCString(*this, text); }
  ZV_INLINE Value(const BkValue& v) { CopyFrom(v); }
  ZV_INLINE Value(const Value& v) : BkValue() { CopyFrom(v); }
  ZV_INLINE Value(Value&& v) noexcept { TakeFrom(v); }
  ZV_INLINE ~Value() { Release(); }

  ZV_INLINE Value& operator=(const BkValue& v) { AssignFrom(v); return *this; }
  ZV_INLINE Value& operator=(const Value& v) { AssignFrom(v); return *this; }
  ZV_INLINE Value& operator=(Value&& v) noexcept {
    if (this != &v) {
      Release();
      TakeFrom(v);
    }
    return *this;
  }
  // The typed assignments keep the flags word, as BkValue_AssignReal and the like do.
  ZV_INLINE Value& operator=(double d) { Release(); kind = KIND_REAL; real = d; return *this; }
  ZV_INLINE Value& operator=(int i) { return *this = static_cast<double>(i); }
  template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  ZV_INLINE Value& operator=(B b) { Release(); kind = KIND_BOOL; real = b ? 1.0 : 0.0; return *this; }

  // A number result that keeps what a counted copy of `like` would keep (its kind word
  // and flags), as the value operators' number paths do.
  ZV_INLINE static Value RealLike(const BkValue& like, double d) {
    Value out(d);
    out.flags = like.flags;
    out.kind = like.kind;
    return out;
  }

  // Takes over a value the caller owns (a builtin's result), without a new count.
  ZV_INLINE static Value Adopt(BkValue& v) {
    Value out = Adopt(static_cast<const BkValue&>(v));
    BkValue_SetUndefined(v);
    return out;
  }
  // The same for bits that nothing else will release (a slow path's result).
  ZV_INLINE static Value Adopt(const BkValue& v) {
    Value out;
    out.StoreBits(v);
    return out;
  }
  ZV_INLINE static Value Adopt(slow::Bits b) {
    Value out;
    out.StoreBits(b);
    return out;
  }
  // A counted copy of the value these bits hold.
  ZV_INLINE static Value CopyOf(slow::Bits b) {
    Value out;
    out.CopyFrom(b);
    return out;
  }

  ZV_INLINE uint32_t Kind() const { return BkValue_Kind(*this); }
  ZV_INLINE bool IsUndefined() const { return Kind() == KIND_UNDEFINED; }
  ZV_INLINE bool IsString() const { return Kind() == KIND_STRING; }
  ZV_INLINE bool IsArray() const { return Kind() == KIND_ARRAY; }
  ZV_INLINE bool IsStruct() const { return Kind() == KIND_STRUCT; }
  ZV_INLINE BkObjectBase* Object() const { return Kind() == KIND_STRUCT ? obj : nullptr; }
  ZV_INLINE const char* Text() const { return BkValue_StringText(*this); }
  ZV_INLINE double Real() const { return Kind() == KIND_REAL ? real : slow::Converted<double, BkValue_ToReal>(slow::BitsOf(*this)); }
  ZV_INLINE int32_t Int() const {
    return Kind() == KIND_REAL ? Real_TruncateToInt32(real) : slow::Converted<int32_t, BkValue_ToInt32>(slow::BitsOf(*this));
  }
  ZV_INLINE explicit operator bool() const { return Kind() == KIND_REAL ? real > 0.5 : slow::Converted<bool, BkValue_ToBool>(slow::BitsOf(*this)); }

  // Compound assignments, in place: two numbers here, everything else by the rules of
  // the value operators.
  ZV_INLINE Value& operator+=(const BkValue& o) {
    if (BkValue_BothReal(*this, o)) [[likely]] real += o.real;
    else ApplySlow<BkValue_AddAssignSlow>(o);
    return *this;
  }
  // `sum += s.member`, `sum += a[k]`: a number read where it lies, with no copy of it.
  ZV_INLINE Value& operator+=(const class Member& m);
  ZV_INLINE Value& operator+=(const class Index& e);
  ZV_INLINE Value& operator+=(double d) {
    if (Kind() == KIND_REAL) [[likely]] real += d;
    else StoreBits(slow::CompoundWith<double, BkValue_AddAssignRealSlow>(slow::BitsOf(*this), d));
    return *this;
  }
  ZV_INLINE Value& operator+=(int i) {
    if (Kind() == KIND_REAL) [[likely]] real += i;
    else StoreBits(slow::CompoundWith<int32_t, BkValue_AddAssignIntSlow>(slow::BitsOf(*this), i));
    return *this;
  }
  ZV_INLINE Value& operator-=(const BkValue& o) {
    if (BkValue_BothReal(*this, o)) [[likely]] real -= o.real;
    else ApplySlow<BkValue_SubAssignSlow>(o);
    return *this;
  }
  ZV_INLINE Value& operator*=(const BkValue& o) {
    if (BkValue_BothReal(*this, o)) [[likely]] real *= o.real;
    else ApplySlow<BkValue_MulAssignSlow>(o);
    return *this;
  }
  ZV_INLINE Value& operator/=(const BkValue& o) {
    if (BkValue_BothReal(*this, o)) [[likely]] real /= o.real;
    else ApplySlow<BkValue_DivAssignSlow>(o);
    return *this;
  }
  ZV_INLINE Value& operator%=(const BkValue& o) {
    double remainder;
    if (BkValue_BothReal(*this, o) && Compiled_IntegralRemainder(real, o.real, &remainder)) [[likely]] real = remainder;
    else ApplySlow<BkValue_ModAssign>(o);
    return *this;
  }
  ZV_INLINE Value& operator++() {
    if (Kind() == KIND_REAL) [[likely]] real += 1.0;
    else StoreBits(slow::Step<BkValue_IncrementSlow>(slow::BitsOf(*this)));
    return *this;
  }
  ZV_INLINE Value& operator--() {
    if (Kind() == KIND_REAL) [[likely]] real -= 1.0;
    else StoreBits(slow::Step<BkValue_DecrementSlow>(slow::BitsOf(*this)));
    return *this;
  }

  // Element `i` of the array this value holds.
  class Element operator[](int32_t index);
  Value operator[](int32_t index) const;
  // Member by slot id of the struct or instance this value holds.
  class Member operator[](const VarLink& variable) const;
  // A member by name (a string key) or an element (a numeric key), decided at run time.
  class Index operator[](const BkValue& key);

 private:
  // Field by field, never as one 16-byte block: the payload was most likely just stored
  // as 8 bytes, and a wider load of it stalls until the store has left the core. The
  // payload travels as the double it nearly always is, so a number kept in registers
  // stays in a floating-point register (the copy is bit for bit whatever it holds).
  ZV_INLINE void StoreBits(const BkValue& v) {
    real = v.real;
    flags = v.flags;
    kind = v.kind;
  }
  ZV_INLINE void StoreBits(slow::Bits b) {
    real = b.payload;
    flags = b.flags;
    kind = b.kind;
  }
  ZV_INLINE void TakeFrom(Value& v) {
    StoreBits(v);
    v.kind = KIND_UNDEFINED;
    v.real = 0.0;
  }
  // BkValue_InitCopy, with the new reference taken by value. A struct is not counted:
  // its copy only passes the write barrier, here.
  // The source is read once, as bits with a double payload, and only those bits are
  // looked at after: a source read as a pointer too (a struct for the barrier) would
  // make the compiler keep a number local it copies out of floating-point registers.
  ZV_INLINE void CopyFrom(const BkValue& v) { CopyFrom(slow::BitsOf(v)); }
  ZV_INLINE void CopyFrom(slow::Bits b) {
    StoreBits(b);
    if (BkValue_HoldsReference(*this)) [[unlikely]] AddReference(b);
  }
  ZV_INLINE static void AddReference(const BkValue& v) { AddReference(slow::BitsOf(v)); }
  ZV_INLINE static void AddReference(slow::Bits b) {
    if ((b.kind & KIND_MASK) == KIND_STRUCT) {
      if (BkObjectBase* object = std::bit_cast<BkObjectBase*>(b.payload)) GC_WriteBarrier(GCContextStack_Top(), object);
    } else {
      slow::AddReference(b);
    }
  }
  // Releasing a struct does nothing; strings and arrays give up their count.
  ZV_INLINE void Release() {
    if (BkValue_HoldsReference(*this) && Kind() != KIND_STRUCT) [[unlikely]] slow::DropReference(slow::BitsOf(*this));
  }
  // BkValue_Assign: the source taken aside first (releasing this value may free the
  // storage it lives in), then released, then copied; an undefined written over an
  // array or struct tells the collector of the dropped reference.
  ZV_INLINE void AssignFrom(const BkValue& v) {
    if (this == &v) return;
    BkValue aside;
    aside.real = v.real;
    aside.flags = v.flags;
    aside.kind = v.kind;
    const uint32_t oldKind = Kind();
    const uint64_t oldBits = bits;
    Release();
    if (BkValue_HoldsReference(aside)) {
      AddReference(aside);
    } else if (BkValue_Kind(aside) == KIND_UNDEFINED &&
               (oldKind == KIND_ARRAY || oldKind == KIND_STRUCT || oldKind == KIND_ACCESSOR)) {
      BkValue_NoteDropped(oldKind, oldBits);
    }
    StoreBits(aside);
  }
  // A compound assignment's other cases. A bool on the left becomes a number first, as
  // the operator would make it before anything can fail; the operator then works on a
  // copy, which comes back changed.
  // `+=` of a value read for it (a member, an element), whose reference, if it holds
  // one, this takes over and gives up: the read and the add reach out-of-line code by
  // value only, so the sum's address never leaves the caller.
  ZV_INLINE Value& AddTaking(slow::Bits read) {
    if ((read.kind & KIND_MASK) == KIND_REAL && Kind() == KIND_REAL) [[likely]] {
      real += read.payload;
      return *this;
    }
    StoreBits(slow::held::AddTaking(slow::BitsOf(*this), read));
    slow::RaiseHeldError();
    return *this;
  }
  template <void (*Op)(BkValue&, const BkValue&)>
  ZV_INLINE void ApplySlow(const BkValue& o) {
    if (kind == KIND_BOOL) kind = KIND_REAL;
    StoreBits(slow::Compound<Op>(slow::BitsOf(*this), slow::BitsOf(o)));
  }
};
static_assert(sizeof(Value) == sizeof(BkValue), "a Value is a BkValue");

inline const Value undefined{};

// ---- Binary operators and comparisons ---------------------------------------------
// Two numbers (and a number with a number constant) are computed here, inline, into a
// result built field by field: `x = x + y` costs what `x += y` costs, and x stays in
// registers. Every other pair of kinds goes, by value, to the value operators, which
// apply the rules of the language and report what makes no sense.
ZV_INLINE Value operator+(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return Value::RealLike(a, a.real + b.real);
  return Value::Adopt(slow::Binary<BkValue_AddSlow>(slow::BitsOf(a), slow::BitsOf(b)));
}
ZV_INLINE Value operator-(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return Value::RealLike(a, a.real - b.real);
  return Value::Adopt(slow::Binary<BkValue_SubtractSlow>(slow::BitsOf(a), slow::BitsOf(b)));
}
ZV_INLINE Value operator*(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return Value::RealLike(a, a.real * b.real);
  return Value::Adopt(slow::Binary<BkValue_MultiplySlow>(slow::BitsOf(a), slow::BitsOf(b)));
}
ZV_INLINE Value operator/(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return Value::RealLike(a, a.real / b.real);
  return Value::Adopt(slow::Binary<BkValue_DivideSlow>(slow::BitsOf(a), slow::BitsOf(b)));
}
ZV_INLINE Value operator%(const BkValue& a, const BkValue& b) {
  double remainder;
  if (BkValue_BothReal(a, b) && Compiled_IntegralRemainder(a.real, b.real, &remainder)) [[likely]] return Value::RealLike(a, remainder);
  return Value::Adopt(slow::Binary<BkValue_Modulo>(slow::BitsOf(a), slow::BitsOf(b)));
}
ZV_INLINE Value operator+(const BkValue& a, double b) {
  if (BkValue_Kind(a) == KIND_REAL) [[likely]] return Value::RealLike(a, a.real + b);
  return Value::Adopt(slow::BinaryReal<BkValue_AddRealSlow>(slow::BitsOf(a), b));
}
ZV_INLINE Value operator-(const BkValue& a, double b) {
  if (BkValue_Kind(a) == KIND_REAL) [[likely]] return Value::RealLike(a, a.real - b);
  return Value::Adopt(slow::BinaryReal<BkValue_SubtractReal>(slow::BitsOf(a), b));
}
ZV_INLINE Value operator*(const BkValue& a, double b) {
  if (BkValue_Kind(a) == KIND_REAL) [[likely]] return Value::RealLike(a, a.real * b);
  return Value::Adopt(slow::BinaryReal<BkValue_MultiplyReal>(slow::BitsOf(a), b));
}
ZV_INLINE Value operator/(const BkValue& a, double b) {
  if (BkValue_Kind(a) == KIND_REAL) [[likely]] return Value::RealLike(a, a.real / b);
  return Value::Adopt(slow::BinaryReal<BkValue_DivideReal>(slow::BitsOf(a), b));
}
// `i % 1024`: with a constant divisor the integer remainder of the inline path is a
// mask or a multiply, not a division.
ZV_INLINE Value operator%(const BkValue& a, double b) {
  double remainder;
  if (BkValue_Kind(a) == KIND_REAL && Compiled_IntegralRemainder(a.real, b, &remainder)) [[likely]] return Value::RealLike(a, remainder);
  return Value::Adopt(slow::Binary<BkValue_Modulo>(slow::BitsOf(a), slow::BitsOf(BkValue_MakeReal(b))));
}
ZV_INLINE Value operator+(double a, const BkValue& b) {
  if (BkValue_Kind(b) == KIND_REAL) [[likely]] return Value(a + b.real);
  return Value::Adopt(slow::RealBinary<BkValue_RealAdd>(a, slow::BitsOf(b)));
}
ZV_INLINE Value operator*(double a, const BkValue& b) {
  if (BkValue_Kind(b) == KIND_REAL) [[likely]] return Value(a * b.real);
  return Value::Adopt(slow::RealBinary<BkValue_RealMultiply>(a, slow::BitsOf(b)));
}

// The three-way comparison with the current epsilon (BkValue_Compare).
ZV_INLINE int Compare(const BkValue& a, const BkValue& b, bool report) {
  if (BkValue_BothReal(a, b)) [[likely]] return BkValue_CompareReals(a.real, b.real, g_CompareEpsilon);
  return slow::Compare(slow::BitsOf(a), slow::BitsOf(b), g_CompareEpsilon, report);
}
ZV_INLINE bool operator==(const BkValue& a, const BkValue& b) { return Compare(a, b, false) == COMPARE_EQUAL; }
ZV_INLINE bool operator!=(const BkValue& a, const BkValue& b) { return Compare(a, b, false) != COMPARE_EQUAL; }
// The orderings of two numbers take one compare of their difference with the epsilon,
// where the three-way answer takes three: a loop's `i < n` then reads to the compiler
// as the one exit test it is, and the loop's values stay in floating-point registers.
// A NaN difference orders neither way; infinities of one sign are equal (the NaN case
// is left to the three-way rule, which knows it). The epsilon is never below zero
// (math_set_epsilon keeps it above), so a difference past it on either side orders.
ZV_INLINE double Compare_Margin() { return g_CompareEpsilon; }
ZV_INLINE bool operator<(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return a.real - b.real < -Compare_Margin();
  return slow::Compare(slow::BitsOf(a), slow::BitsOf(b), g_CompareEpsilon, true) == COMPARE_LESS;
}
ZV_INLINE bool operator>(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] return a.real - b.real > Compare_Margin();
  return slow::Compare(slow::BitsOf(a), slow::BitsOf(b), g_CompareEpsilon, true) == COMPARE_GREATER;
}
ZV_INLINE bool operator<=(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] {
    const double d = a.real - b.real;
    if (d <= Compare_Margin()) return true;
    return d != d && BkValue_CompareReals(a.real, b.real, g_CompareEpsilon) == COMPARE_EQUAL;
  }
  const int c = slow::Compare(slow::BitsOf(a), slow::BitsOf(b), g_CompareEpsilon, true);
  return c == COMPARE_LESS || c == COMPARE_EQUAL;
}
ZV_INLINE bool operator>=(const BkValue& a, const BkValue& b) {
  if (BkValue_BothReal(a, b)) [[likely]] {
    const double d = a.real - b.real;
    if (d >= -Compare_Margin()) return true;
    return d != d && BkValue_CompareReals(a.real, b.real, g_CompareEpsilon) == COMPARE_EQUAL;
  }
  const int c = slow::Compare(slow::BitsOf(a), slow::BitsOf(b), g_CompareEpsilon, true);
  return c == COMPARE_EQUAL || c == COMPARE_GREATER;
}
ZV_INLINE bool operator==(const BkValue& a, double b) { return a == BkValue_MakeReal(b); }
ZV_INLINE bool operator!=(const BkValue& a, double b) { return a != BkValue_MakeReal(b); }
ZV_INLINE bool operator<(const BkValue& a, double b) { return a < BkValue_MakeReal(b); }
ZV_INLINE bool operator<=(const BkValue& a, double b) { return a <= BkValue_MakeReal(b); }
ZV_INLINE bool operator>(const BkValue& a, double b) { return a > BkValue_MakeReal(b); }
ZV_INLINE bool operator>=(const BkValue& a, double b) { return a >= BkValue_MakeReal(b); }

// ---- String literals ------------------------------------------------------------------
// "text"_s is a global string value made once at program start over the literal's own
// text (not copied, never freed), so a literal costs no allocation where it is used.
template <size_t N>
struct LiteralText {
  char text[N];
  constexpr LiteralText(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

class StringLiteral {
 public:
  explicit StringLiteral(const char* text) { value_.flags = 0; BkValue_MakeConstantString(value_, text); }
  ~StringLiteral() { BkValue_Free(value_); }
  operator const Value&() const { return static_cast<const Value&>(value_); }

 private:
  BkValue value_;
};

template <LiteralText S>
inline const StringLiteral kLiteral{S.text};

template <LiteralText S>
const Value& operator""_s() {
  return kLiteral<S>;
}

// ---- Members ----------------------------------------------------------------------------
// Stores into a member or an element that a write replaces in place, as the general
// writers do once they have found it (BkValue_Assign): the old value released, the new
// one copied, for a reference the container on the collector's context stack for the
// barrier, and an undefined written over an array or struct noted as a dropped
// reference. The new reference is taken before the old one is released, so a value
// stored over itself keeps its count without comparing addresses: an address compare
// would keep the stored local (a loop counter) in memory.
ZV_INLINE void StoreInPlace(BkValue& destination, const BkValue& v, BkObjectBase* container) {
  const slow::Bits stored = slow::BitsOf(v);
  const uint32_t oldKind = BkValue_Kind(destination);
  const uint64_t oldBits = destination.bits;
  if (BkValue_HoldsReference(v)) [[unlikely]] {
    GCContextScope scope(container);
    slow::AddReference(stored);
  }
  if (BkValue_HoldsReference(destination) && oldKind != KIND_STRUCT) [[unlikely]] slow::DropReference(slow::BitsOf(destination));
  if (BkValue_Kind(v) == KIND_UNDEFINED && (oldKind == KIND_ARRAY || oldKind == KIND_STRUCT || oldKind == KIND_ACCESSOR))
    [[unlikely]] BkValue_NoteDropped(oldKind, oldBits);
  destination.real = stored.payload;
  destination.flags = stored.flags;
  destination.kind = stored.kind;
}

// A member of another struct or instance (`state.tier`). Structs are not counted, so a
// struct target is held bitwise; other targets (an instance number) take a counted copy.
//
// Plain members are read and written here, inline: a member the struct (or, for a read,
// its prototype chain) holds as a plain value. Everything else goes through the variable
// reader and writer, which know the rest: instance builtins (an instance's `x`), setters
// and getters ("Property" accessors), the rollback guard of instances, members that do
// not exist yet, and targets that are instance numbers.
class Member {
 public:
  ZV_INLINE Member(const BkValue& target, int32_t id) : id_(id) {
    target_.bits = target.bits;
    target_.flags = target.flags;
    target_.kind = target.kind;
    if (BkValue_Kind(target) != KIND_STRUCT && BkValue_HoldsReference(target)) slow::AddReference(slow::BitsOf(target));
  }
  ZV_INLINE Member(const Member& m) : Member(m.target_, m.id_) {}
  ZV_INLINE ~Member() {
    if (BkValue_Kind(target_) != KIND_STRUCT && BkValue_HoldsReference(target_)) slow::DropReference(slow::BitsOf(target_));
  }
  ZV_INLINE operator Value() const { return Get(); }
  ZV_INLINE Value Get() const {
    if (const BkValue* plain = PlainForRead()) [[likely]] return Value(*plain);
    return GetSlow();
  }
  // The plain member a read finds, where it lies; null where only the reader can read it.
  ZV_INLINE const BkValue* InPlace() const { return PlainForRead(); }
  ZV_INLINE Member& operator=(const BkValue& v) {
    if (BkValue* plain = PlainForWrite()) [[likely]] {
      StoreInPlace(*plain, v, target_.obj);
    } else {
      slow::SetMember(slow::BitsOf(target_), id_, slow::BitsOf(v));
    }
    return *this;
  }
  ZV_INLINE Member& operator=(const Member& m) { return *this = m.Get(); }
  ZV_INLINE Member& operator=(double d) { return *this = Value(d); }
  ZV_INLINE Member& operator=(int i) { return *this = Value(i); }
  ZV_INLINE Member& operator+=(const BkValue& v) { Value x = Get(); x += v; return *this = x; }
  ZV_INLINE Member& operator+=(double d) { Value x = Get(); x += d; return *this = x; }
  Member operator[](const VarLink& variable) const { return Member(Get(), variable.id); }
  class Index operator[](const BkValue& key) const;
  Value operator[](int32_t index) const { return static_cast<const Value&>(Get())[index]; }
  explicit operator bool() const { return static_cast<bool>(Get()); }
  ZV_INLINE double Real() const {
    const BkValue* plain = PlainForRead();
    if (plain && BkValue_Kind(*plain) == KIND_REAL) [[likely]] return plain->real;
    return Get().Real();
  }
  int32_t Int() const { return Get().Int(); }

 private:
  // The ids a plain member may have on this object: any on a struct (a struct's `x` is
  // a member like any other), script variables only on an instance.
  ZV_INLINE bool PlainId() const {
    return BkValue_Kind(target_) == KIND_STRUCT && target_.obj && id_ >= 0 &&
           (id_ >= VARIABLE_ID_BASE || target_.obj->objectKind != OBJECT_KIND_INSTANCE);
  }
  ZV_INLINE static bool IsPlainValue(const BkValue& v) {
    const uint32_t k = BkValue_Kind(v);
    if (k == KIND_UNSET) return false;
    return k != KIND_STRUCT || !v.obj || v.obj->objectKind != OBJECT_KIND_PROPERTY;
  }
  // The member a read finds: own first, then up the prototype chain, as the reader
  // looks (an object without a prototype is left to it: it continues elsewhere).
  ZV_INLINE const BkValue* PlainForRead() const {
    if (!PlainId()) return nullptr;
    const BkObjectBase* object = target_.obj;
    const BkValue* member = object->FindSlot(id_);
    if (!member) {
      if (!object->prototype) return nullptr;
      for (const BkObjectBase* link = object->prototype; link && !member; link = link->prototype) member = link->FindSlot(id_);
      if (!member) return nullptr;
    }
    return IsPlainValue(*member) ? member : nullptr;
  }
  // The own member a write replaces; instances are left to the writer (the rollback
  // guard and builtin setters watch their writes).
  ZV_INLINE BkValue* PlainForWrite() const {
    if (!PlainId() || target_.obj->objectKind == OBJECT_KIND_INSTANCE) return nullptr;
    BkValue* member = target_.obj->FindSlot(id_);
    return member && IsPlainValue(*member) ? member : nullptr;
  }
  ZV_INLINE Value GetSlow() const { return Value::Adopt(slow::GetMember(slow::BitsOf(target_), id_)); }
  friend class Value;  // `sum += s.member` hands the target to its slow path as bits

  BkValue target_;
  int32_t id_;
};

inline Member Value::operator[](const VarLink& variable) const { return Member(*this, variable.id); }

// Access by a key known only at run time: a string names a member, a number an element.
// It works on a place (a local or a member) so element writes reach the array there.
//
// An Index lives within the statement that makes it, as the key does: it keeps the
// key's bits, uncounted, so a key computed in a loop (`a[i % 1024]`) never needs a
// reference taken and dropped, and stays in registers.
class Index {
 public:
  ZV_INLINE Index(BkValue& place, const BkValue& key) : place_(&place) { KeepKey(key); }
  // Through a temporary (the value read from a member): the temporary is kept here.
  ZV_INLINE Index(Value&& holder, const BkValue& key) : holder_(std::move(holder)), place_(nullptr) { KeepKey(key); }
  ZV_INLINE Index(const Index& other) : holder_(other.holder_), place_(other.place_) { KeepKey(other.key_); }
  // A number key on an array in range is read here; everything else by the rules.
  ZV_INLINE operator Value() const {
    if (const BkValue* element = InPlace()) [[likely]] return Value(*element);
    return Value::Adopt(slow::ReadIndex(slow::BitsOf(Place()), slow::BitsOf(key_)));
  }
  // The element a number key names in an array, where it lies; null for every other
  // case (a name, a key out of range, not an array), which only the rules can read.
  ZV_INLINE const BkValue* InPlace() const {
    const BkValue& place = Place();
    if (BkValue_Kind(key_) != KIND_REAL || BkValue_Kind(place) != KIND_ARRAY || !place.arr) return nullptr;
    // Out of range and NaN truncate to INT32_MIN, past every length.
    const int32_t index = Compiled_TruncateToInt32(key_.real);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(place.arr->length)) return nullptr;
    return &place.arr->elements[index];
  }
  Index& operator=(const BkValue& v);
  Index& operator=(double d) { return *this = Value(d); }
  Index& operator=(const Index& other) { return *this = static_cast<Value>(other); }
  Member operator[](const VarLink& variable) const { return Member(static_cast<Value>(*this), variable.id); }
  Index operator[](const BkValue& key) const { return Index(static_cast<Value>(*this), key); }
  ZV_INLINE double Real() const {
    const BkValue* element = InPlace();
    if (element && BkValue_Kind(*element) == KIND_REAL) [[likely]] return element->real;
    return static_cast<Value>(*this).Real();
  }
  int32_t Int() const { return static_cast<Value>(*this).Int(); }

 private:
  friend class Value;  // `sum += a[k]` hands the place and key to its slow path as bits
  ZV_INLINE BkValue& Place() const { return place_ ? *place_ : const_cast<Value&>(holder_); }
  ZV_INLINE void KeepKey(const BkValue& key) {
    key_.real = key.real;
    key_.flags = key.flags;
    key_.kind = key.kind;
  }
  Value holder_;
  BkValue* place_;
  BkValue key_;
};

inline Index Member::operator[](const BkValue& key) const { return Index(Get(), key); }

// Two numbers are added where the member or element lies; anything else (a text to
// join, a member only the reader finds) is read by the rules first, then added.
ZV_INLINE Value& Value::operator+=(const Member& m) {
  const BkValue* plain = m.InPlace();
  slow::Bits read;
  if (plain && BkValue_Kind(*plain) == KIND_REAL) [[likely]] {
    read = slow::Bits{plain->real, 0, KIND_REAL};
  } else {
    read = slow::GetMember(slow::BitsOf(m.target_), m.id_);
  }
  return AddTaking(read);
}
ZV_INLINE Value& Value::operator+=(const Index& e) {
  const BkValue* element = e.InPlace();
  slow::Bits read;
  if (element && BkValue_Kind(*element) == KIND_REAL) [[likely]] {
    read = slow::Bits{element->real, 0, KIND_REAL};
  } else {
    read = slow::ReadIndex(slow::BitsOf(e.Place()), slow::BitsOf(e.key_));
  }
  return AddTaking(read);
}
inline Index Value::operator[](const BkValue& key) { return Index(*this, key); }

// The element a write replaces in place: an array this code may write as it is (not
// immutable, and not one that copy-on-write must copy first), the index inside it.
// Null sends the write to the general path, which creates, copies or grows the array.
ZV_INLINE BkValue* Array_ElementInPlace(BkValue& place, int32_t index) {
  if (BkValue_Kind(place) != KIND_ARRAY || !place.arr) return nullptr;
  ValueArray* array = place.arr;
  if (array->flags & ARRAY_FLAG_IMMUTABLE) return nullptr;
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->length)) return nullptr;
  if (g_CopyOnWriteEnabled && g_CurrentArrayOwner != array->ownerTag && array->refCount != 1) return nullptr;
  return &array->elements[index];
}

// An element of an array held in a place (a local, a member): writes make the array
// writable first (created, grown or copied as copy-on-write requires).
class Element {
 public:
  Element(BkValue& place, int32_t index) : place_(place), index_(index) {}
  ZV_INLINE operator Value() const {
    BkValue* e = BkValue_ArrayAt(place_, index_);
    return e ? Value(*e) : Value();
  }
  ZV_INLINE Element& operator=(const BkValue& v) {
    if (BkValue* e = Array_ElementInPlace(place_, index_)) [[likely]] {
      StoreInPlace(*e, v, place_.arr->holder);
      return *this;
    }
    const Value aside = Value::CopyOf(slow::BitsOf(v));  // the source may live in the array being grown
    BkValue* e = BkValue_ArrayElementForWrite(place_, index_);
    if (e) {
      GCContextScope scope(place_.arr->holder);
      BkValue_Assign(*e, aside);
    }
    return *this;
  }
  Element& operator=(const Element& e) { return *this = static_cast<Value>(e); }
  Element& operator=(double d) { return *this = Value(d); }
  Element& operator=(int i) { return *this = Value(i); }
  Element operator[](int32_t index) {
    BkValue* e = BkValue_ArrayElementForWrite(place_, index_);
    return Element(*e, index);
  }
  Member operator[](const VarLink& variable) const { return Member(static_cast<Value>(*this), variable.id); }
  // Read in place; a missing element reads as undefined does.
  double Real() const {
    const BkValue* e = BkValue_ArrayAt(place_, index_);
    return e ? BkValue_AsReal(*e) : undefined.Real();
  }
  int32_t Int() const {
    const BkValue* e = BkValue_ArrayAt(place_, index_);
    return e ? BkValue_ToInt32(*e) : undefined.Int();
  }

 private:
  BkValue& place_;
  int32_t index_;
};

inline Element Value::operator[](int32_t index) { return Element(*this, index); }
inline Value Value::operator[](int32_t index) const {
  BkValue* e = BkValue_ArrayAt(const_cast<Value&>(*this), index);
  return e ? Value(*e) : Value();
}

// ---- Arrays -------------------------------------------------------------------------------
// array_length(a): the element count, 0 for anything that is not an array.
ZV_INLINE Value ArrayLength(const BkValue& array) {
  return Value(BkValue_Kind(array) == KIND_ARRAY && array.arr ? array.arr->length : 0);
}

// array_push(a, value): appends to the array the value holds, as the builtin does (the
// record the value points at grows, even when another owner shares it). An append into
// room the array already has is made here; growing, and every case the builtin
// reports, go to the builtin itself.
void ArrayPush_Builtin(const BkValue& array, const BkValue& value);
ZV_INLINE void ArrayPush(const BkValue& array, const Value& value) {
  if (BkValue_Kind(array) == KIND_ARRAY && array.arr && BkValue_Kind(value) != KIND_ARRAY) [[likely]] {
    ValueArray* a = array.arr;
    if (!(a->flags & ARRAY_FLAG_IMMUTABLE) && a->length < a->capacity) {
      BkValue& slot = a->elements[a->length];
      // Storage past the end holds no value a store must respect (an accessor would
      // take the write through its setter).
      if (BkValue_Kind(slot) != KIND_STRUCT) {
        a->flags |= ARRAY_FLAG_GROW_BY_HALF;
        ++a->length;
        StoreInPlace(slot, value, a->holder);
        return;
      }
    }
  }
  ArrayPush_Builtin(array, value);
}

// ---- Self, other and the global object ----------------------------------------------
// A variable of self or of the global object: read through the object's resolve-slot
// operation (prototype chain), written through its own-slot operation with the object
// on the collector's context stack. The returned member address is stable.
class Slot {
 public:
  Slot(BkObjectBase* object, int32_t id) : object_(object), id_(id) {}
  operator const Value&() const { return static_cast<const Value&>(Resolved()); }
  Value Get() const { return Value(Resolved()); }
  Slot& operator=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_Assign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator=(const Slot& s) { return *this = s.Get(); }
  Slot& operator=(double d) {
    BkValue_AssignReal(*object_->OwnSlot(id_), d);
    return *this;
  }
  Slot& operator=(int i) { return *this = static_cast<double>(i); }
  Slot& operator+=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_AddAssign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator+=(double d) {
    BkValue_AddAssignReal(*object_->OwnSlot(id_), d);
    return *this;
  }
  Slot& operator-=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_SubAssign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator++() {
    BkValue_Increment(*object_->OwnSlot(id_));
    return *this;
  }
  Element operator[](int32_t index) { return Element(*object_->OwnSlot(id_), index); }
  Member operator[](const VarLink& variable) const { return Member(*object_->ResolveSlot(id_), variable.id); }
  Index operator[](const BkValue& key) { return Index(*object_->OwnSlot(id_), key); }
  explicit operator bool() const { return BkValue_ToBool(*object_->ResolveSlot(id_)); }
  double Real() const { return BkValue_AsReal(*object_->ResolveSlot(id_)); }
  int32_t Int() const { return BkValue_ToInt32(*object_->ResolveSlot(id_)); }
  BkValue& Place() { return *object_->OwnSlot(id_); }

 private:
  // An own plain member is what the resolve-slot operation finds first; anything else
  // (the prototype chain, an accessor, a member to create) is left to it.
  ZV_INLINE const BkValue& Resolved() const {
    const BkValue* own = object_->FindSlot(id_);
    if (own && !(BkValue_Kind(*own) == KIND_STRUCT && own->obj && own->obj->objectKind == OBJECT_KIND_PROPERTY)) [[likely]]
      return *own;
    return *object_->ResolveSlot(id_);
  }

  BkObjectBase* object_;
  int32_t id_;
};

// A builtin variable of self (x, image_index ...) or a global builtin (room_speed ...),
// or one element of an array-capable builtin (alarm[0]). Instance builtins are written
// through the object, which refuses read-only ones with a report; global builtins go
// straight to their setter.
class BuiltinSlot {
 public:
  BuiltinSlot(BkObjectBase* object, int32_t id, int32_t index = ARRAY_INDEX_NONE)
      : object_(object), id_(id), index_(index) {}
  BuiltinSlot(const BuiltinSlot&) = default;
  operator Value() const {
    Value out;
    BuiltinVariable_Get(object_, id_, index_, &out);
    if (out.Kind() == KIND_UNSET) BkValue_SetUndefined(out);  // a getter that found nothing
    return out;
  }
  BuiltinSlot& operator=(const BkValue& v) {
    if (id_ >= BuiltinVariable_FirstGlobalIndex())
      BuiltinVariable_Set(object_, id_, index_, const_cast<BkValue*>(&v));
    else
      object_->SetVariable(id_, index_, v);
    return *this;
  }
  BuiltinSlot& operator=(const BuiltinSlot& s) { return *this = static_cast<Value>(s); }
  BuiltinSlot& operator=(double d) { return *this = Value(d); }
  BuiltinSlot operator[](int32_t index) const { return BuiltinSlot(object_, id_, index); }
  double Real() const { return static_cast<Value>(*this).Real(); }
  int32_t Int() const { return static_cast<Value>(*this).Int(); }

 private:
  BkObjectBase* object_;
  int32_t id_;
  int32_t index_;
};

class Self {
 public:
  Self(BkObjectBase* object) : object_(object) {}
  BkObjectBase* Object() const { return object_; }
  operator BkObjectBase*() const { return object_; }
  operator Value() const { return Value(object_); }
  Slot operator[](const VarLink& variable) const { return Slot(object_, variable.id); }
  BuiltinSlot operator[](const BuiltinVarLink& variable) const { return BuiltinSlot(object_, variable.id); }
  Index operator[](const BkValue& key) const { return Index(Value(object_), key); }

 private:
  BkObjectBase* object_;
};
using Other = Self;

// The global object: global variables are its members.
struct GlobalScope {
  Slot operator[](const VarLink& variable) const { return Slot(g_GlobalObject, variable.id); }
  Index operator[](const BkValue& key) const { return Index(Value(g_GlobalObject), key); }
};
inline constexpr GlobalScope global{};

// ---- Arguments --------------------------------------------------------------------------
// A compiled function's arguments; one past the count reads as undefined.
class Args {
 public:
  Args(int argc, BkValue** argv) : argc_(argc), argv_(argv) {}
  const Value& operator[](int i) const {
    return i < argc_ ? static_cast<const Value&>(*argv_[i]) : undefined;
  }
  int Count() const { return argc_; }
  BkValue** Pointers() const { return argv_; }

 private:
  int argc_;
  BkValue** argv_;
};

// ---- Trace frames -----------------------------------------------------------------------
// Pushed on entry, popped on every exit including an exception. `frame.line = n` before
// each statement keeps the script line the error report shows.
class Frame {
 public:
  explicit Frame(const char* name, int32_t line = 0) { PushTraceFrame(&frame_, name, line); }
  ~Frame() { PopTraceFrame(&frame_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  int32_t& line = frame_.line;

 private:
  TraceFrame frame_;
};

// ---- With-blocks -------------------------------------------------------------------------
// `with (target) { body }` reads as
//
//   for (auto [self, other] : With(self, other, target)) { body }
//
// The loop's self and other shadow the function's: in the body self is each target in
// turn and other is the self of the code around the block; after it both are the
// function's again. The targets are gathered once, before the body first runs, so
// instances the body creates or destroys do not change the iteration. Leaving the body
// by break, return or an exception frees the gathered list.
inline constexpr int all = TARGET_ALL;
inline constexpr int noone = TARGET_NOONE;

struct WithScope {
  Self self;
  Other other;
};

class With {
 public:
  With(Self self, Other other, const Value& target) : self_(self), other_(other) {
    count_ = WithIterator_Begin(&iterator_, &self_, &other_, target);
  }
  ~With() { WithIterator_Destroy(&iterator_); }
  With(const With&) = delete;
  With& operator=(const With&) = delete;

  // How many targets the block visits: 0 for none, -1 for noone and the like.
  int32_t Count() const { return count_; }

  class Iterator {
   public:
    explicit Iterator(With* with) : with_(with) {}
    WithScope operator*() const { return WithScope{with_->self_, with_->other_}; }
    Iterator& operator++() {
      if (!WithIterator_Next(&with_->iterator_, &with_->self_)) with_ = nullptr;
      return *this;
    }
    bool operator!=(const Iterator& end) const { return with_ != end.with_; }

   private:
    With* with_;
  };
  Iterator begin() { return Iterator(count_ > 0 ? this : nullptr); }
  Iterator end() { return Iterator(nullptr); }

 private:
  WithIterator iterator_;
  BkObjectBase* self_;
  BkObjectBase* other_;
  int32_t count_;
};

// ---- Calls ------------------------------------------------------------------------------
template <typename... A>
Value Call(const FunctionLink& builtin, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  CallBuiltinByIndex(self, other, &result, static_cast<int>(sizeof...(A)), builtin.index, pointers);
  return result;
}

// The compiled body a method value runs, or null for every other callee (a function
// index, a builtin, bytecode, an extension function, not a method at all).
ZV_INLINE CScriptRef* Method_CompiledRef(const BkValue& callee) {
  if (BkValue_Kind(callee) != KIND_STRUCT || !Object_IsMethod(callee.obj)) return nullptr;
  auto* ref = static_cast<CScriptRef*>(callee.obj);
  return ref->compiled ? ref : nullptr;
}

// Calls a method value or a function index held in a value. A method over a compiled
// body is called here, directly, with the self and other the general call would give
// it (a bound method runs on its struct); everything else goes to the general call.
template <typename... A>
Value CallValue(const BkValue& callee, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  if (CScriptRef* ref = Method_CompiledRef(callee)) [[likely]] {
    BkObjectBase* callSelf = self;
    BkObjectBase* callOther = other;
    if (BkValue_Kind(ref->boundSelf) == KIND_STRUCT) {
      callSelf = ref->boundSelf.obj;
      if (g_BoundMethodOtherIsCallerSelf) callOther = self;
    }
    ref->compiled(callSelf, callOther, &result, static_cast<int>(sizeof...(A)), pointers);
    return result;
  }
  CallMethodValue(self, other, &result, static_cast<int>(sizeof...(A)), callee, pointers);
  return result;
}

using ScriptBody = Value (*)(Self self, Other other, Args args);

// Calls a compiled script function directly, as a script calls another it knows.
template <typename... A>
Value CallScript(ScriptBody body, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  return body(self, other, Args(static_cast<int>(sizeof...(A)), pointers));
}

// The raw compiled-function form of a script body, for the compiled function table.
template <ScriptBody Body>
BkValue* Compiled(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** argv) {
  Value value = Body(self, other, Args(argc, argv));
  BkValue_Free(*result);
  // Field by field: the body built its result that way, and one 16-byte load of it
  // would wait for those stores to leave the core.
  result->bits = value.bits;
  result->flags = value.flags;
  result->kind = value.kind;
  value.kind = KIND_UNDEFINED;
  value.bits = 0;
  return result;
}

// The compiled name a body was registered under, written by its registration at
// program start; it starts null (constant-initialised, so no order of initialisation
// can see it otherwise) and stays null for a body nobody registered. A body registered
// more than once keeps its first name.
template <auto Body>
inline const char* kRegisteredName = nullptr;

// Registers a compiled script function at program start under its compiled name. A
// function of a script asset's top level (a function or a constructor) is
// "zvk_Script_<name>"; a function declared inside another (a constructor's method, a
// function literal) is "zvk_Script_<name>@<enclosing function>@<asset>", and since
// its C++ name must differ from its script name it is given the script name apart:
//
//   ZVK_SCRIPT(advanceUpgradeTier);                             // zvk_Script_advanceUpgradeTier
//   ZVK_NESTED_SCRIPT(Upgrade_describe, describe, Upgrade, Upgrades);  // zvk_Script_describe@Upgrade@Upgrades
//
// The registration also writes the name into the body's kRegisteredName, which its
// trace frame shows (FrameOf below).
struct ScriptRegistration {
  ScriptRegistration(const char* name, CompiledFunction function, const char** registeredName = nullptr);
  const char* name;
  CompiledFunction function;
  ScriptRegistration* next;
};
#define ZVK_SCRIPT(fn)                                                                               \
  static const ::zvk::ScriptRegistration zvk_registration_##fn {                                    \
    "zvk_Script_" #fn, ::zvk::Compiled<fn>, &::zvk::kRegisteredName<fn>                             \
  }
#define ZVK_NESTED_SCRIPT(fn, name, enclosing, asset)                                                \
  static const ::zvk::ScriptRegistration zvk_registration_##fn {                                    \
    "zvk_Script_" #name "@" #enclosing "@" #asset, ::zvk::Compiled<fn>, &::zvk::kRegisteredName<fn> \
  }

// An object event's body, as compiled code writes it (ZVK_EVENT, compiled_events.h).
using EventBody = void (*)(Self self, Other other);

// The name a body's trace frame shows: its registered compiled name, so the name
// cannot drift from the registration. Reading it costs one load.
inline constexpr const char* kUnregisteredCodeName = "<unregistered code>";
template <auto Body>
const char* CodeName() {
  const char* name = kRegisteredName<Body>;
  return name ? name : kUnregisteredCodeName;
}

// The trace frame of a script body or event body, named from its registration:
//
//   Value advanceUpgradeTier(Self self, Other other, Args args) {
//     FrameOf<advanceUpgradeTier> frame(8);   // "zvk_Script_advanceUpgradeTier", line 8
//     ...
//     frame.line = 9;
template <auto Body>
class FrameOf : public Frame {
 public:
  explicit FrameOf(int32_t line = 0) : Frame(CodeName<Body>(), line) {}
};

// Every registered script, newest first.
const ScriptRegistration* ScriptRegistrations();

// Adds every registered script to the script table (once, at game start, before code runs).
void Scripts_RegisterAll();
// What the global scripts do first: each script function becomes a global variable of
// its name holding an unbound method value over it (so `new` and calls by name find it).
void Scripts_DefineGlobalFunctions();
int32_t ScriptIndexOfCompiled(CompiledFunction function);
// The call index (100000 + slot) of a registered script body, -1 when it is not registered.
template <ScriptBody Body>
int32_t ScriptIndex() {
  static const int32_t index = ScriptIndexOfCompiled(Compiled<Body>);
  return index;
}

// ---- Structs, arrays, methods, constructors ---------------------------------------------
// A struct literal: {a: 1, b: "x"}. The standard struct is made directly, not through
// the "@@NewZVKObject@@" builtin, and a small one keeps its members in its own record.
Value NewStruct(std::initializer_list<std::pair<const VarLink*, Value>> members = {});

// The member names of a struct literal, declared once beside the code that writes the
// literal; the literal then lays its members down in place instead of looking each name
// up in the new struct:
//   const LiteralShape k_cost{v_gold, v_ore};  // {gold: ..., ore: ...}
//   Value cost = NewStruct(k_cost, 10, ore);
template <size_t N>
class LiteralShape {
 public:
  template <typename... L>
    requires(sizeof...(L) == N && N > 0 && (std::same_as<L, VarLink> && ...))
  explicit LiteralShape(const L&... names) : names_{&names...} {}

  // The names' ids as they are bound now, and the layout for them (made again when the
  // names were bound anew).
  void Ids(int32_t (&ids)[N]) const {
    for (size_t i = 0; i < N; ++i) ids[i] = names_[i]->id;
  }
  const StructLiteralLayout& Layout(const int32_t (&ids)[N]) const {
    if (!StructLiteralLayout_Matches(layout_, ids, int32_t(N))) StructLiteralLayout_Build(layout_, ids, int32_t(N));
    return layout_;
  }

 private:
  const VarLink* names_[N];
  mutable StructLiteralLayout layout_;
};
template <typename... L>
LiteralShape(const L&...) -> LiteralShape<sizeof...(L)>;

// A struct literal of a declared shape: one value per name, in the shape's order.
template <size_t N, typename... A>
  requires(sizeof...(A) == N)
Value NewStruct(const LiteralShape<N>& shape, A&&... values) {
  const Value parts[] = {Value(std::forward<A>(values))...};
  const BkValue* pointers[N];
  for (size_t i = 0; i < N; ++i) pointers[i] = &parts[i];
  int32_t ids[N];
  shape.Ids(ids);
  Value result;
  StructLiteral_New(result, shape.Layout(ids), ids, pointers);
  return result;
}
// An array literal: [1, 2, 3].
Value NewArray(std::initializer_list<Value> elements = {});
// A method value over a compiled body, bound to `boundSelf` (a function declared in a
// struct or constructor), or unbound when it is null.
template <ScriptBody Body>
Value MakeMethod(BkObjectBase* boundSelf) {
  Value v;
  BkValue_SetMethod(v, Compiled<Body>, boundSelf);
  return v;
}

extern FunctionLink fn_NewZVKObject;
// `new Constructor(args...)`: the constructor runs on a new struct whose prototype is its
// static struct; its own result is ignored.
template <ScriptBody Constructor, typename... A>
Value New(Self self, const A&... arguments) {
  Value parts[] = {Value(static_cast<double>(ScriptIndex<Constructor>())), Value(arguments)...};
  BkValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i <= sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  CallBuiltinByIndex(self, self, &result, static_cast<int>(sizeof...(A) + 1), fn_NewZVKObject.index, pointers);
  return result;
}

// The static struct of a constructor or function: shared by every struct it makes.
template <ScriptBody Body>
BkObjectBase* StaticOf() {
  return GetScriptStaticStruct(ScriptIndex<Body>());
}

// The `static` declarations of a function: they run the first time the function runs,
// and never again while its static struct lives; the struct then carries the "statics
// initialised" marker member. An initialiser that throws leaves no marker, so the next
// call runs them again, as a script would.
//
//   // static upgradeCount = 0; static describe = function() { ... }
//   Self statics = InitStatics<Upgrade>([&](Self statics) {
//     statics[v_upgradeCount] = 0;
//     statics[v_describe] = MakeMethod<Upgrade_describe>(nullptr);
//   });
[[noreturn]] void Statics_Unregistered();
template <ScriptBody Body, typename Initialise>
Self InitStatics(Initialise&& initialise) {
  BkObjectBase* statics = StaticOf<Body>();
  if (!statics) Statics_Unregistered();
  if (!statics->FindSlot(VARIABLE_ID_STATIC_MARKER)) {
    initialise(Self(statics));
    GCContextScope scope(statics);
    BkValue_AssignReal(*statics->OwnSlot(VARIABLE_ID_STATIC_MARKER), 1.0);
  }
  return statics;
}

// The first statement of a constructor without a parent: links self to its static struct.
template <ScriptBody Constructor>
void ConstructorBegin(Self self) {
  Constructor_Begin(self, StaticOf<Constructor>());
}

// The record name of a script ("zvk_Script_<name>").
const char* ScriptName(int32_t index);

// The first statements of a constructor with a parent: runs the parent's body on self,
// chains self -> own static -> parent static, names both after the child, then begins.
template <ScriptBody Child, ScriptBody Parent, typename... A>
void ConstructorBeginWithParent(Self self, Other other, const A&... parentArguments) {
  Constructor_NoteNew();
  CallScript(Parent, self, other, parentArguments...);
  BkObjectBase* own = StaticOf<Child>();
  BkObjectBase_ChainPrototype(self, own, StaticOf<Parent>());
  const char* name = ScriptName(ScriptIndex<Child>());
  Struct_SetClassName(own, name);
  Struct_SetClassName(self, name);
  Constructor_Begin(self, own);
}
// `throw value`: a counted copy travels as the exception.
[[noreturn]] void Throw(const BkValue& value);

// ---- try / catch / finally ----------------------------------------------------------------
// A script's try block is a native try block; its exception is BkZVKException, whose
// payload is the thrown value (a runtime error throws an exception struct). `finally`
// is a guard declared first in the block, so it runs on every way out, return and
// exception included:
//
//   // try { a(); } catch (e) { b(e); } finally { c(); }
//   {
//     Finally finally([&] { c(); });
//     try {
//       a();
//     } catch (BkZVKException& caught) {
//       Value e = ScriptCatch(caught);
//       b(e);
//     }
//   }

// The catch variable: takes the thrown value over and ends the pending exception.
inline Value ScriptCatch(BkZVKException& caught) {
  ScriptException_Clear();
  return Value::Adopt(caught.value);
}

template <typename Body>
class Finally {
 public:
  explicit Finally(Body body) : body_(std::move(body)), inFlight_(std::uncaught_exceptions()) {}
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;
  // A throw from the block replaces a normal exit. While an exception passes, one
  // native exception cannot replace another: the block's own error is shown instead
  // and the passing exception goes on.
  ~Finally() noexcept(false) {
    if (std::uncaught_exceptions() == inFlight_) {
      body_();
      return;
    }
    try {
      body_();
    } catch (const BkZVKException& e) {
      RuntimeError_Display(e.what(), true);
    }
  }

 private:
  Body body_;
  int inFlight_;
};

}  // namespace zvk
