// Value operators of compiled code.
//
// Every arithmetic operator, compound assignment and comparison that compiled script
// code performs on dynamic values is one of these calls. They choose the result kind
// from the operand kinds (number, int32, int64, bool, string), convert where the
// language allows it and report the combinations that make no sense through
// ShowRuntimeError (which may throw; when it returns, the left value is unchanged,
// except that a bool on the left has already become a number).
//
// Nearly all operands in practice are two numbers, so that case is inline in every
// operator and costs one kind test; everything else goes out of line.
//
// Kinds in the rules below: N number, S string, I int32, L int64, B bool. A bool on the
// left always becomes a number first. Integer arithmetic wraps (two's complement).
//
// Conventions:
//   - Compound assignments (`BkValue_AddAssign (v, other)`) change v in place.
//   - Binary operators (`BkValue_Add (result, left, right)`) write into `result`, which
//     is FRESH storage: it is overwritten without being released, and it must not be
//     one of the operands. The result is a counted copy of the left operand to which the
//     compound assignment with the right operand is applied; when that throws, the copy
//     is released and `result` left undefined before the exception leaves.
//   - Comparisons go through one three-way comparison, BkValue_Compare, with the
//     current comparison epsilon; the relational tests are thin tests of its result.
#pragma once

#include <cmath>
#include <cstdint>

#include "runner/value/convert.h"
#include "runner/value/value.h"

// Reals closer than this compare equal. math_set_epsilon changes it.
// The comparison epsilon at program start; math_set_epsilon changes it.
constexpr double kDefaultCompareEpsilon = 0.00001;
extern double g_CompareEpsilon;

// Comparison results.
constexpr int COMPARE_LESS = -1;
constexpr int COMPARE_EQUAL = 0;
constexpr int COMPARE_GREATER = 1;     // also "different" for kinds without an order
constexpr int COMPARE_UNORDERED = -2;  // NaN, undefined against a number

inline bool BkValue_BothReal(const BkValue& a, const BkValue& b) { return ((a.kind | b.kind) & KIND_MASK) == 0; }

// ---- Reports --------------------------------------------------------------------------
// "invalid type for <op> lhs=<text> (type=<kind>), rhs=<text> (type=<kind>)".
void BkValue_ReportBinaryOpError(const char* op, const BkValue& left, const BkValue& right);
// Number times string: v (a number, int32, int64 or bool) becomes the string's text
// repeated ToInt32(v) times ("" for 0 or less).
void BkValue_RepeatString(BkValue& v, const BkValue& text);

// ---- Compound assignments ---------------------------------------------------------------
void BkValue_AddAssignSlow(BkValue& v, const BkValue& o);
void BkValue_SubAssignSlow(BkValue& v, const BkValue& o);
void BkValue_MulAssignSlow(BkValue& v, const BkValue& o);
void BkValue_DivAssignSlow(BkValue& v, const BkValue& o);
void BkValue_ModAssign(BkValue& v, const BkValue& o);  // "%="
void BkValue_AddAssignIntSlow(BkValue& v, int32_t i);
void BkValue_AddAssignRealSlow(BkValue& v, double d);
void BkValue_IncrementSlow(BkValue& v);
void BkValue_DecrementSlow(BkValue& v);

// "+=": strings append strings; int32 stays int32 unless the other side is a number
// (giving a number) or an int64 (giving an int64).
inline void BkValue_AddAssign(BkValue& v, const BkValue& o) {
  if (BkValue_BothReal(v, o)) {
    v.real += o.real;
    return;
  }
  BkValue_AddAssignSlow(v, o);
}
// "-=": a numeric string on the left becomes a number.
inline void BkValue_SubAssign(BkValue& v, const BkValue& o) {
  if (BkValue_BothReal(v, o)) {
    v.real -= o.real;
    return;
  }
  BkValue_SubAssignSlow(v, o);
}
// "*=": a number times a string repeats the string.
inline void BkValue_MulAssign(BkValue& v, const BkValue& o) {
  if (BkValue_BothReal(v, o)) {
    v.real *= o.real;
    return;
  }
  BkValue_MulAssignSlow(v, o);
}
// "/=": reals divide in double precision (x / 0 is an infinity or NaN); integer division
// by zero reports "divide by zero" and leaves v as it was.
inline void BkValue_DivAssign(BkValue& v, const BkValue& o) {
  if (BkValue_BothReal(v, o)) {
    v.real /= o.real;
    return;
  }
  BkValue_DivAssignSlow(v, o);
}
inline void BkValue_AddAssignInt(BkValue& v, int32_t i) {
  if (BkValue_Kind(v) == KIND_REAL) {
    v.real += i;
    return;
  }
  BkValue_AddAssignIntSlow(v, i);
}
inline void BkValue_AddAssignReal(BkValue& v, double d) {
  if (BkValue_Kind(v) == KIND_REAL) {
    v.real += d;
    return;
  }
  BkValue_AddAssignRealSlow(v, d);
}
// "++" and "--".
inline void BkValue_Increment(BkValue& v) {
  if (BkValue_Kind(v) == KIND_REAL) {
    v.real += 1.0;
    return;
  }
  BkValue_IncrementSlow(v);
}
inline void BkValue_Decrement(BkValue& v) {
  if (BkValue_Kind(v) == KIND_REAL) {
    v.real -= 1.0;
    return;
  }
  BkValue_DecrementSlow(v);
}
// x++ as an expression: `out` (fresh storage) receives a counted copy of the old value.
void BkValue_PostIncrement(BkValue& out, BkValue& v);
void BkValue_PostDecrement(BkValue& out, BkValue& v);
// "|= 1" as compiled code folds it: int32 and int64 in place; a number through int64.
void BkValue_OrAssignOne(BkValue& v);

// The remainder of two integral reals that fit 32 bits, the divisor not zero: the
// integer remainder is exact and equals fmod's, whose sign (a zero's too) is the
// dividend's. Answers false for every other pair, which takes fmod and its reports.
inline bool Real_IntegralRemainder(double l, double r, double* out) {
  const double divisor = std::fabs(r);
  if (!(l > -2147483649.0 && l < 2147483648.0 && divisor >= 1.0 && divisor < 2147483648.0)) return false;
  const int32_t li = static_cast<int32_t>(l);
  const int32_t ri = static_cast<int32_t>(divisor);
  if (li != l || ri != divisor) return false;
  *out = std::copysign(static_cast<double>(li % ri), l);
  return true;
}

// ---- Binary operators: result is fresh storage, never an operand ------------------------
void BkValue_AddSlow(BkValue& result, const BkValue& l, const BkValue& r);
void BkValue_SubtractSlow(BkValue& result, const BkValue& l, const BkValue& r);
void BkValue_MultiplySlow(BkValue& result, const BkValue& l, const BkValue& r);
void BkValue_DivideSlow(BkValue& result, const BkValue& l, const BkValue& r);
void BkValue_Modulo(BkValue& result, const BkValue& l, const BkValue& r);

// The number fast path keeps what a counted copy of the left operand would keep.
inline void BkValue_ConstructRealLike(BkValue& result, const BkValue& l, double d) {
  result.kind = l.kind;
  result.flags = l.flags;
  result.real = d;
}
inline void BkValue_Add(BkValue& result, const BkValue& l, const BkValue& r) {
  if (BkValue_BothReal(l, r)) return BkValue_ConstructRealLike(result, l, l.real + r.real);
  BkValue_AddSlow(result, l, r);
}
inline void BkValue_Subtract(BkValue& result, const BkValue& l, const BkValue& r) {
  if (BkValue_BothReal(l, r)) return BkValue_ConstructRealLike(result, l, l.real - r.real);
  BkValue_SubtractSlow(result, l, r);
}
inline void BkValue_Multiply(BkValue& result, const BkValue& l, const BkValue& r) {
  if (BkValue_BothReal(l, r)) return BkValue_ConstructRealLike(result, l, l.real * r.real);
  BkValue_MultiplySlow(result, l, r);
}
inline void BkValue_Divide(BkValue& result, const BkValue& l, const BkValue& r) {
  if (BkValue_BothReal(l, r)) return BkValue_ConstructRealLike(result, l, l.real / r.real);
  BkValue_DivideSlow(result, l, r);
}

// Right operand an integer, which becomes an int32 value.
void BkValue_AddInt(BkValue& result, const BkValue& l, int32_t r);
void BkValue_SubtractInt(BkValue& result, const BkValue& l, int32_t r);
void BkValue_MultiplyInt(BkValue& result, const BkValue& l, int32_t r);
void BkValue_ModuloInt(BkValue& result, const BkValue& l, int32_t r);
// Right operand a real, which becomes a number.
void BkValue_AddRealSlow(BkValue& result, const BkValue& l, double r);
inline void BkValue_AddReal(BkValue& result, const BkValue& l, double r) {
  if (BkValue_Kind(l) == KIND_REAL) return BkValue_ConstructRealLike(result, l, l.real + r);
  BkValue_AddRealSlow(result, l, r);
}
void BkValue_SubtractReal(BkValue& result, const BkValue& l, double r);
void BkValue_MultiplyReal(BkValue& result, const BkValue& l, double r);
void BkValue_DivideReal(BkValue& result, const BkValue& l, double r);
// Left operand an integer or real, which becomes a number.
void BkValue_IntAdd(BkValue& result, int32_t l, const BkValue& r);
void BkValue_IntSubtract(BkValue& result, int32_t l, const BkValue& r);
void BkValue_IntMultiply(BkValue& result, int32_t l, const BkValue& r);
void BkValue_RealAdd(BkValue& result, double l, const BkValue& r);
void BkValue_RealMultiply(BkValue& result, double l, const BkValue& r);
void BkValue_RealDivide(BkValue& result, double l, const BkValue& r);
// Integer division ("div") by a constant: int32 and int64 stay integers (truncated
// quotient); anything else becomes a number: the value truncated to int64, divided.
// A zero divisor reports "divide by zero" and gives a copy of the value.
void BkValue_DivInt(BkValue& result, const BkValue& v, int32_t divisor);

// ---- Comparison -------------------------------------------------------------------------
// The real rule on a difference d: equal within epsilon, else by sign (NaN gives 1).
inline int BkValue_CompareDifference(double d, double epsilon) {
  if (std::fabs(d) <= epsilon) return COMPARE_EQUAL;
  return d < 0 ? COMPARE_LESS : COMPARE_GREATER;
}
// Two reals (numbers or bools): infinities of one sign are equal; any other NaN gives
// COMPARE_UNORDERED, so NaN == NaN is false.
inline int BkValue_CompareReals(double l, double r, double epsilon) {
  const double d = l - r;
  if (std::isnan(d)) return (std::isinf(l) && std::isinf(r)) ? COMPARE_EQUAL : COMPARE_UNORDERED;
  return BkValue_CompareDifference(d, epsilon);
}

int BkValue_CompareSlow(const BkValue& l, const BkValue& r, double epsilon, bool report);
// Three-way comparison: -1, 0, 1, or -2 when the pair cannot be ordered. With `report`
// (ordering tests), texts that are not numbers and arrays against scalars are reported.
inline int BkValue_Compare(const BkValue& l, const BkValue& r, double epsilon, bool report) {
  if (BkValue_BothReal(l, r)) return BkValue_CompareReals(l.real, r.real, epsilon);
  return BkValue_CompareSlow(l, r, epsilon, report);
}

inline bool BkValue_Equals(const BkValue& l, const BkValue& r) {
  return BkValue_Compare(l, r, g_CompareEpsilon, false) == 0;
}
inline bool BkValue_NotEquals(const BkValue& l, const BkValue& r) {
  return BkValue_Compare(l, r, g_CompareEpsilon, false) != 0;
}
inline bool BkValue_Less(const BkValue& l, const BkValue& r) {
  return BkValue_Compare(l, r, g_CompareEpsilon, true) == -1;
}
inline bool BkValue_LessEqual(const BkValue& l, const BkValue& r) {
  const int c = BkValue_Compare(l, r, g_CompareEpsilon, true);
  return c == -1 || c == 0;
}
inline bool BkValue_Greater(const BkValue& l, const BkValue& r) {
  return BkValue_Compare(l, r, g_CompareEpsilon, true) == 1;
}
inline bool BkValue_GreaterEqual(const BkValue& l, const BkValue& r) {
  const int c = BkValue_Compare(l, r, g_CompareEpsilon, true);
  return c == 0 || c == 1;
}

// Right operand given as an integer that stands for a number.
inline BkValue BkValue_MakeReal(double d) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructReal(v, d);
  return v;
}
inline BkValue BkValue_MakeInt32(int32_t i) {
  BkValue v;
  v.bits = 0;
  v.flags = 0;
  BkValue_ConstructInt32(v, i);
  return v;
}
inline BkValue BkValue_MakeInt64(int64_t i) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructInt64(v, i);
  return v;
}

inline bool BkValue_IsEqualToInt(const BkValue& l, int32_t r) { return BkValue_Equals(l, BkValue_MakeReal(r)); }
inline bool BkValue_NotEqualsInt(const BkValue& l, int32_t r) { return BkValue_NotEquals(l, BkValue_MakeReal(r)); }
inline bool BkValue_LessInt(const BkValue& l, int32_t r) { return BkValue_Less(l, BkValue_MakeReal(r)); }
inline bool BkValue_LessEqualInt(const BkValue& l, int32_t r) { return BkValue_LessEqual(l, BkValue_MakeReal(r)); }
inline bool BkValue_GreaterInt(const BkValue& l, int32_t r) { return BkValue_Greater(l, BkValue_MakeReal(r)); }
inline bool BkValue_GreaterEqualInt(const BkValue& l, int32_t r) {
  return BkValue_GreaterEqual(l, BkValue_MakeReal(r));
}

// Right operand an int32 value (compared with a number in single precision).
inline bool BkValue_IsEqualToInt32(const BkValue& l, int32_t r) { return BkValue_Equals(l, BkValue_MakeInt32(r)); }
inline bool BkValue_NotEqualsInt32(const BkValue& l, int32_t r) { return BkValue_NotEquals(l, BkValue_MakeInt32(r)); }
inline bool BkValue_LessInt32(const BkValue& l, int32_t r) { return BkValue_Less(l, BkValue_MakeInt32(r)); }
inline bool BkValue_LessEqualInt32(const BkValue& l, int32_t r) { return BkValue_LessEqual(l, BkValue_MakeInt32(r)); }
inline bool BkValue_GreaterInt32(const BkValue& l, int32_t r) { return BkValue_Greater(l, BkValue_MakeInt32(r)); }
inline bool BkValue_GreaterEqualInt32(const BkValue& l, int32_t r) {
  return BkValue_GreaterEqual(l, BkValue_MakeInt32(r));
}

// Right operand an int64 value.
inline bool BkValue_IsEqualToInt64(const BkValue& l, int64_t r) { return BkValue_Equals(l, BkValue_MakeInt64(r)); }
inline bool BkValue_NotEqualsInt64(const BkValue& l, int64_t r) { return BkValue_NotEquals(l, BkValue_MakeInt64(r)); }
inline bool BkValue_LessInt64(const BkValue& l, int64_t r) { return BkValue_Less(l, BkValue_MakeInt64(r)); }
inline bool BkValue_GreaterEqualInt64(const BkValue& l, int64_t r) {
  return BkValue_GreaterEqual(l, BkValue_MakeInt64(r));
}

// Right operand a real.
inline bool BkValue_LessReal(const BkValue& l, double r) { return BkValue_Less(l, BkValue_MakeReal(r)); }
inline bool BkValue_LessEqualReal(const BkValue& l, double r) { return BkValue_LessEqual(l, BkValue_MakeReal(r)); }
inline bool BkValue_GreaterReal(const BkValue& l, double r) { return BkValue_Greater(l, BkValue_MakeReal(r)); }

// Right operand a struct (an object, possibly null).
inline bool BkValue_EqualsStruct(const BkValue& l, BkObjectBase* r) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructStruct(v, r);
  return BkValue_Equals(l, v);
}

// Left operand a real or an integer, which becomes a number.
inline bool BkValue_RealLess(double l, const BkValue& r) { return BkValue_Less(BkValue_MakeReal(l), r); }
inline bool BkValue_IntLess(int32_t l, const BkValue& r) { return BkValue_Less(BkValue_MakeReal(l), r); }
