// The slow paths of compiled code's value operations, with operands taken by value.
//
// Compiled code keeps a number local (a loop counter, a sum) in registers only while
// nothing takes its address. So the inline fast paths of compiled.h hand every other
// case to one of these out-of-line functions as bits, by value, and take the new or
// changed value back the same way: no operand of an operator ever has its address
// taken, and the value operators behind these apply the language's rules unchanged.
//
// A compound assignment works on the copy passed in and gives it back; the caller
// stores it. When the operator throws (a runtime error), the caller's value is left as
// it was, and the operators themselves never release the left value before they can
// no longer fail.
#pragma once

#include <cstdint>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/operators.h"
#include "runner/value/variables.h"

namespace zvk::slow {

// A value's bits as they cross into the slow paths and back: the payload as a double,
// so that it travels in a floating-point register like the numbers it nearly always
// is (a BkValue by value would travel in integer registers, and a number local kept
// in registers with it). The copy is bit for bit, whatever the payload holds.
struct Bits {
  double payload;
  uint32_t flags;
  uint32_t kind;
};
[[gnu::always_inline]] inline Bits BitsOf(const BkValue& v) { return Bits{v.real, v.flags, v.kind}; }
[[gnu::always_inline]] inline BkValue ValueOf(Bits b) {
  BkValue v;
  v.real = b.payload;
  v.flags = b.flags;
  v.kind = b.kind;
  return v;
}

// One more reference to what `v` holds, exactly as BkValue_CopyRefPayload takes it for
// a copy of `v` (the caller copies the bits itself).
[[gnu::noinline]] inline void AddReference(Bits b) {
  const BkValue v = ValueOf(b);
  BkValue copy;
  BkValue_CopyRefPayload(copy, v);
}
// Gives up the reference `v` holds, as BkValue_ReleaseRef does; the caller's bits are
// left as they were.
[[gnu::noinline]] inline void DropReference(Bits b) {
  BkValue v = ValueOf(b);
  BkValue_ReleaseRef(v);
}

// `v op= o`: the changed left value.
template <void (*Op)(BkValue&, const BkValue&)>
[[gnu::noinline]] Bits Compound(Bits left, Bits right) {
  BkValue v = ValueOf(left);
  Op(v, ValueOf(right));
  return BitsOf(v);
}

// `v op= n` with a number or integer right operand.
template <typename N, void (*Op)(BkValue&, N)>
[[gnu::noinline]] Bits CompoundWith(Bits left, N n) {
  BkValue v = ValueOf(left);
  Op(v, n);
  return BitsOf(v);
}

// `++v`, `--v`.
template <void (*Op)(BkValue&)>
[[gnu::noinline]] Bits Step(Bits value) {
  BkValue v = ValueOf(value);
  Op(v);
  return BitsOf(v);
}

// `l op r`: the new value (the operators leave it undefined when they throw).
template <void (*Op)(BkValue&, const BkValue&, const BkValue&)>
[[gnu::noinline]] Bits Binary(Bits l, Bits r) {
  BkValue out;
  out.flags = 0;
  Op(out, ValueOf(l), ValueOf(r));
  return BitsOf(out);
}

template <void (*Op)(BkValue&, const BkValue&, double)>
[[gnu::noinline]] Bits BinaryReal(Bits l, double r) {
  BkValue out;
  out.flags = 0;
  Op(out, ValueOf(l), r);
  return BitsOf(out);
}

template <void (*Op)(BkValue&, double, const BkValue&)>
[[gnu::noinline]] Bits RealBinary(double l, Bits r) {
  BkValue out;
  out.flags = 0;
  Op(out, l, ValueOf(r));
  return BitsOf(out);
}

// The three-way comparison of anything but two numbers.
[[gnu::noinline]] inline int Compare(Bits l, Bits r, double epsilon, bool report) {
  return BkValue_CompareSlow(ValueOf(l), ValueOf(r), epsilon, report);
}

// A conversion of anything but a number.
template <typename R, R (*Convert)(const BkValue&)>
[[gnu::noinline]] R Converted(Bits v) {
  return Convert(ValueOf(v));
}

// A member read the variable reader makes (prototype chain, getters, builtins,
// instance numbers); a member that does not exist reads as undefined.
[[gnu::noinline]] inline Bits GetMember(Bits target, int32_t id) {
  BkValue out;
  out.flags = 0;
  BkValue_ConstructUnset(out);
  if (!Variable_GetOnValue(ValueOf(target), id, ARRAY_INDEX_NONE, &out, false, false) || BkValue_Kind(out) == KIND_UNSET)
    BkValue_AssignUndefined(out);
  return BitsOf(out);
}

// A member write the variable writer makes (setters, the rollback guard, new members).
[[gnu::noinline]] inline void SetMember(Bits target, int32_t id, Bits value) {
  Variable_SetOnValue(ValueOf(target), id, ARRAY_INDEX_NONE, ValueOf(value));
}

}  // namespace zvk::slow
