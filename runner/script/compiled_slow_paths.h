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
//
// None of these throws into its caller. A call that can throw into a handler of the
// calling function (and every compiled function has one: its trace frame, its values)
// makes the compiler keep each number live across it out of the floating-point
// registers, which no call preserves: a loop counter or a sum would then travel
// between integer and floating-point registers on every turn. So a runtime error
// raised inside a slow path is caught there and held, the slow path returns, and the
// inline caller raises it again at once from one cold call (Rethrow) that never
// returns. The error, its message and the trace are the ones first raised; nothing
// after the failing operation runs.
#pragma once

#include <cstdint>
#include <exception>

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

// Set while a slow path holds a runtime error its caller has still to raise.
extern constinit thread_local bool t_errorHeld;
// Keeps the exception being handled for the caller (called inside a catch block).
void HoldCurrentError() noexcept;
// Raises the held error again; the only throwing call on a slow path.
[[noreturn, gnu::cold, gnu::noinline]] void Rethrow();
[[gnu::always_inline]] inline void RaiseHeldError() {
  if (t_errorHeld) [[unlikely]] Rethrow();
}

// Runs a slow path's body; a runtime error it raises is held for the caller, which
// then gets `failed` (never looked at: the caller raises the error first).
template <typename R, typename Body>
[[gnu::always_inline]] inline R Held(Body&& body, R failed) noexcept {
  try {
    return body();
  } catch (...) {
    HoldCurrentError();
    return failed;
  }
}
template <typename Body>
[[gnu::always_inline]] inline void Held(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    HoldCurrentError();
  }
}

// The bodies, out of line; they raise nothing into their caller.
namespace held {

inline constexpr Bits kFailed{0.0, 0, KIND_UNDEFINED};

[[gnu::noinline]] inline void AddReference(Bits b) noexcept {
  Held([&] {
    const BkValue v = ValueOf(b);
    BkValue copy;
    BkValue_CopyRefPayload(copy, v);
  });
}

template <void (*Op)(BkValue&, const BkValue&)>
[[gnu::noinline]] Bits Compound(Bits left, Bits right) noexcept {
  return Held([&] {
    BkValue v = ValueOf(left);
    Op(v, ValueOf(right));
    return BitsOf(v);
  }, kFailed);
}

template <typename N, void (*Op)(BkValue&, N)>
[[gnu::noinline]] Bits CompoundWith(Bits left, N n) noexcept {
  return Held([&] {
    BkValue v = ValueOf(left);
    Op(v, n);
    return BitsOf(v);
  }, kFailed);
}

template <void (*Op)(BkValue&)>
[[gnu::noinline]] Bits Step(Bits value) noexcept {
  return Held([&] {
    BkValue v = ValueOf(value);
    Op(v);
    return BitsOf(v);
  }, kFailed);
}

template <void (*Op)(BkValue&, const BkValue&, const BkValue&)>
[[gnu::noinline]] Bits Binary(Bits l, Bits r) noexcept {
  return Held([&] {
    BkValue out;
    out.flags = 0;
    Op(out, ValueOf(l), ValueOf(r));
    return BitsOf(out);
  }, kFailed);
}

template <void (*Op)(BkValue&, const BkValue&, double)>
[[gnu::noinline]] Bits BinaryReal(Bits l, double r) noexcept {
  return Held([&] {
    BkValue out;
    out.flags = 0;
    Op(out, ValueOf(l), r);
    return BitsOf(out);
  }, kFailed);
}

template <void (*Op)(BkValue&, double, const BkValue&)>
[[gnu::noinline]] Bits RealBinary(double l, Bits r) noexcept {
  return Held([&] {
    BkValue out;
    out.flags = 0;
    Op(out, l, ValueOf(r));
    return BitsOf(out);
  }, kFailed);
}

[[gnu::noinline]] inline int Compare(Bits l, Bits r, double epsilon, bool report) noexcept {
  return Held([&] { return BkValue_CompareSlow(ValueOf(l), ValueOf(r), epsilon, report); }, 0);
}

template <typename R, R (*Convert)(const BkValue&)>
[[gnu::noinline]] R Converted(Bits v) noexcept {
  return Held([&] { return Convert(ValueOf(v)); }, R{});
}

[[gnu::noinline]] inline Bits GetMember(Bits target, int32_t id) noexcept {
  return Held([&] {
    BkValue out;
    out.flags = 0;
    BkValue_ConstructUnset(out);
    if (!Variable_GetOnValue(ValueOf(target), id, ARRAY_INDEX_NONE, &out, false, false) || BkValue_Kind(out) == KIND_UNSET)
      BkValue_AssignUndefined(out);
    return BitsOf(out);
  }, kFailed);
}

[[gnu::noinline]] inline void SetMember(Bits target, int32_t id, Bits value) noexcept {
  Held([&] { Variable_SetOnValue(ValueOf(target), id, ARRAY_INDEX_NONE, ValueOf(value)); });
}

// Reads through an index the inline path could not read in place (a member by name,
// a key out of range or not a number, a place that is not an array).
[[gnu::noinline]] Bits ReadIndex(Bits place, Bits key) noexcept;

// `sum += read`, where `read` is a value read for the addition (a member, an element)
// whose reference, if it holds one, this takes over and gives up. The left value comes
// back as it must be stored even when the add failed: a bool on the left already made
// a number, as the operator leaves it.
[[gnu::noinline]] Bits AddTaking(Bits sum, Bits read) noexcept;

}  // namespace held

// ---- What compiled code calls ---------------------------------------------------------

// One more reference to what `v` holds, exactly as BkValue_CopyRefPayload takes it for
// a copy of `v` (the caller copies the bits itself).
[[gnu::always_inline]] inline void AddReference(Bits b) {
  held::AddReference(b);
  RaiseHeldError();
}
// Gives up the reference `v` holds, as BkValue_ReleaseRef does; the caller's bits are
// left as they were. Releasing raises nothing (it frees, or destroys a native object,
// whose destructor may not throw), so no error is looked for.
[[gnu::noinline]] inline void DropReference(Bits b) noexcept {
  BkValue v = ValueOf(b);
  BkValue_ReleaseRef(v);
}

// `v op= o`: the changed left value.
template <void (*Op)(BkValue&, const BkValue&)>
[[gnu::always_inline]] inline Bits Compound(Bits left, Bits right) {
  const Bits out = held::Compound<Op>(left, right);
  RaiseHeldError();
  return out;
}

// `v op= n` with a number or integer right operand.
template <typename N, void (*Op)(BkValue&, N)>
[[gnu::always_inline]] inline Bits CompoundWith(Bits left, N n) {
  const Bits out = held::CompoundWith<N, Op>(left, n);
  RaiseHeldError();
  return out;
}

// `++v`, `--v`.
template <void (*Op)(BkValue&)>
[[gnu::always_inline]] inline Bits Step(Bits value) {
  const Bits out = held::Step<Op>(value);
  RaiseHeldError();
  return out;
}

// `l op r`: the new value.
template <void (*Op)(BkValue&, const BkValue&, const BkValue&)>
[[gnu::always_inline]] inline Bits Binary(Bits l, Bits r) {
  const Bits out = held::Binary<Op>(l, r);
  RaiseHeldError();
  return out;
}

template <void (*Op)(BkValue&, const BkValue&, double)>
[[gnu::always_inline]] inline Bits BinaryReal(Bits l, double r) {
  const Bits out = held::BinaryReal<Op>(l, r);
  RaiseHeldError();
  return out;
}

template <void (*Op)(BkValue&, double, const BkValue&)>
[[gnu::always_inline]] inline Bits RealBinary(double l, Bits r) {
  const Bits out = held::RealBinary<Op>(l, r);
  RaiseHeldError();
  return out;
}

// The three-way comparison of anything but two numbers.
[[gnu::always_inline]] inline int Compare(Bits l, Bits r, double epsilon, bool report) {
  const int out = held::Compare(l, r, epsilon, report);
  RaiseHeldError();
  return out;
}

// A conversion of anything but a number.
template <typename R, R (*Convert)(const BkValue&)>
[[gnu::always_inline]] inline R Converted(Bits v) {
  const R out = held::Converted<R, Convert>(v);
  RaiseHeldError();
  return out;
}

// A member read the variable reader makes (prototype chain, getters, builtins,
// instance numbers); a member that does not exist reads as undefined.
[[gnu::always_inline]] inline Bits GetMember(Bits target, int32_t id) {
  const Bits out = held::GetMember(target, id);
  RaiseHeldError();
  return out;
}

// A member write the variable writer makes (setters, the rollback guard, new members).
[[gnu::always_inline]] inline void SetMember(Bits target, int32_t id, Bits value) {
  held::SetMember(target, id, value);
  RaiseHeldError();
}

// An index read by the rules (see held::ReadIndex).
[[gnu::always_inline]] inline Bits ReadIndex(Bits place, Bits key) {
  const Bits out = held::ReadIndex(place, key);
  RaiseHeldError();
  return out;
}

}  // namespace zvk::slow
