// Arithmetic on dynamic values: the out-of-line part of the operators of compiled code
// (the two-number cases are inline in operators.h).
//
// Each compound assignment switches on the left kind and then on the right one; any
// conversion of the right operand happens before the left value is touched, so a
// conversion that reports (and may throw) leaves the left value as it was.
#include "runner/value/operators.h"

#include <cmath>
#include <cstring>
#include <new>

#include "runner/base/runtime_error.h"
#include "runner/value/shared_string.h"

namespace {

// [SECTION] Integer arithmetic that wraps instead of overflowing.
int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int64_t Add64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Mul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// The most negative integer divided by -1 wraps to itself; its remainder is 0.
int32_t Div32(int32_t a, int32_t b) { return b == -1 ? Sub32(0, a) : a / b; }
int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Div64(int64_t a, int64_t b) { return b == -1 ? Sub64(0, a) : a / b; }
int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// [SECTION] Storing results. None of the kinds stored over here holds a reference
// except a string left operand, which BkValue_AssignReal releases.
void StoreReal(BkValue& v, double d) { BkValue_AssignReal(v, d); }
void StoreInt64(BkValue& v, int64_t i) { BkValue_AssignInt64(v, i); }

// A bool on the left of an operator is a number from then on.
void BoolBecomesNumber(BkValue& v) {
  if (BkValue_Kind(v) == KIND_BOOL) v.kind = KIND_REAL;
}

// A real divisor of 0 or NaN is refused by "%=".
bool IsZeroDivisor(double d) { return d == 0.0 || std::isnan(d); }

void ReportModByZero() { ShowRuntimeError("unable to mod by 0"); }
void ReportDivideByZero() { ShowRuntimeError("divide by zero"); }

void Step(BkValue& v, int32_t step, const char* op) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING:
      StoreReal(v, BkValue_ToReal(v) + step);
      return;
    case KIND_INT32:
      v.i32 = Add32(v.i32, step);
      return;
    case KIND_INT64:
      v.i64 = Add64(v.i64, step);
      return;
    case KIND_REAL:
      v.real += step;
      return;
    default:
      BkValue_ReportBinaryOpError(op, v, BkValue_MakeReal(1.0));
  }
}

// Binary operators: a counted copy of the left operand, changed by `apply`. When apply
// throws, the copy is released and left undefined, so that whoever owns `result`
// may still release it safely.
template <typename Apply>
void ApplyToCopy(BkValue& result, const BkValue& left, Apply apply) {
  BkValue_InitCopy(result, left);
  try {
    apply(result);
  } catch (...) {
    BkValue_Free(result);
    BkValue_SetUndefined(result);
    throw;
  }
}

template <typename Apply>
void ApplyToNumber(BkValue& result, double left, Apply apply) {
  ApplyToCopy(result, BkValue_MakeReal(left), apply);
}

// The text form of a value for a message, freed however the report ends.
struct MessageText {
  TextOutput out;
  explicit MessageText(const BkValue& v) { BkValue_WriteAsText(out, v); }
  ~MessageText() { TextOutput_Free(out); }
  const char* text() const { return out.data ? out.data : ""; }
  MessageText(const MessageText&) = delete;
  MessageText& operator=(const MessageText&) = delete;
};

}  // namespace

void BkValue_ReportBinaryOpError(const char* op, const BkValue& left, const BkValue& right) {
  const MessageText l(left), r(right);
  ShowRuntimeError("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, l.text(),
                   static_cast<int>(BkValue_Kind(left)), r.text(), static_cast<int>(BkValue_Kind(right)));
}

void BkValue_RepeatString(BkValue& v, const BkValue& text) {
  const int32_t count = BkValue_ToInt32(v);
  const char* piece = SharedString_Text(text.str);
  const size_t pieceLength = std::strlen(piece);
  const uint64_t total = count > 0 ? static_cast<uint64_t>(pieceLength) * static_cast<uint64_t>(count) : 0;
  if (total > 0x7FFFFFFE) throw std::bad_alloc();  // beyond what a string record can hold
  SharedString* repeated = SharedString_CreateWithCapacity(static_cast<int32_t>(total));
  char* p = repeated->text;
  for (int32_t i = 0; i < count && pieceLength; ++i, p += pieceLength) std::memcpy(p, piece, pieceLength);
  repeated->text[total] = '\0';
  BkValue_Free(v);
  BkValue_ConstructStringRecord(v, repeated);
}

// [SECTION] Compound assignments.

void BkValue_AddAssignSlow(BkValue& v, const BkValue& o) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING:
      if (BkValue_Kind(o) == KIND_STRING)
        BkValue_AppendString(v, o);
      else
        ShowRuntimeError("unable to add a number to string");
      return;
    case KIND_INT32:
      if (BkValue_Kind(o) == KIND_REAL) {
        StoreReal(v, v.i32 + o.real);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        StoreInt64(v, Add64(v.i32, o.i64));
      } else {
        const int32_t r = BkValue_ToInt32(o);
        v.i32 = Add32(v.i32, r);
      }
      return;
    case KIND_INT64:
      if (BkValue_Kind(o) == KIND_REAL) {
        StoreReal(v, static_cast<double>(v.i64) + o.real);
      } else {
        const int64_t r = BkValue_ToInt64(o);
        v.i64 = Add64(v.i64, r);
      }
      return;
    case KIND_REAL: {
      const double r = BkValue_AsReal(o);  // a numeric string adds its number
      v.real += r;
      return;
    }
    default:
      BkValue_ReportBinaryOpError("+=", v, o);
  }
}

void BkValue_AddAssignIntSlow(BkValue& v, int32_t i) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING:
      ShowRuntimeError("unable to add a number to string");
      return;
    case KIND_INT32:
      v.i32 = Add32(v.i32, i);
      return;
    case KIND_INT64:
      v.i64 = Add64(v.i64, i);
      return;
    case KIND_REAL:
      v.real += i;
      return;
    default:
      BkValue_ReportBinaryOpError("+=", v, BkValue_MakeReal(i));
  }
}

void BkValue_AddAssignRealSlow(BkValue& v, double d) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING:
      ShowRuntimeError("unable to add a number to string");
      return;
    case KIND_INT32:
      StoreReal(v, v.i32 + d);
      return;
    case KIND_INT64:
      StoreReal(v, static_cast<double>(v.i64) + d);
      return;
    case KIND_REAL:
      v.real += d;
      return;
    default:
      BkValue_ReportBinaryOpError("+=", v, BkValue_MakeReal(d));
  }
}

void BkValue_SubAssignSlow(BkValue& v, const BkValue& o) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING: {
      const double l = BkValue_ToReal(v);
      const double r = BkValue_AsReal(o);
      StoreReal(v, l - r);
      return;
    }
    case KIND_INT32:
      if (BkValue_Kind(o) == KIND_REAL) {
        StoreReal(v, v.i32 - o.real);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        StoreInt64(v, Sub64(v.i32, o.i64));
      } else {
        const int32_t r = BkValue_ToInt32(o);
        v.i32 = Sub32(v.i32, r);
      }
      return;
    case KIND_INT64:
      if (BkValue_Kind(o) == KIND_REAL) {
        StoreReal(v, static_cast<double>(v.i64) - o.real);
      } else {
        const int64_t r = BkValue_ToInt64(o);
        v.i64 = Sub64(v.i64, r);
      }
      return;
    case KIND_REAL: {
      const double r = BkValue_AsReal(o);
      v.real -= r;
      return;
    }
    default:
      BkValue_ReportBinaryOpError("-=", v, o);
  }
}

void BkValue_MulAssignSlow(BkValue& v, const BkValue& o) {
  // The whole kind word decides here: a number carrying flag bits in the upper kind
  // byte does not repeat a string.
  const uint32_t wholeKind = v.kind;
  if ((wholeKind == KIND_REAL || wholeKind == KIND_INT32 || wholeKind == KIND_INT64 || wholeKind == KIND_BOOL) &&
      BkValue_Kind(o) == KIND_STRING) {
    BkValue_RepeatString(v, o);
    return;
  }
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_INT32:
      if (BkValue_Kind(o) == KIND_INT32) {
        v.i32 = Mul32(v.i32, o.i32);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        StoreInt64(v, Mul64(v.i32, o.i64));
      } else {
        const double r = BkValue_AsReal(o);
        StoreReal(v, v.i32 * r);
      }
      return;
    case KIND_INT64:
      if (BkValue_Kind(o) == KIND_INT32) {
        v.i64 = Mul64(v.i64, o.i32);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        v.i64 = Mul64(v.i64, o.i64);
      } else {
        const double r = BkValue_AsReal(o);
        StoreReal(v, static_cast<double>(v.i64) * r);
      }
      return;
    case KIND_REAL: {
      const double r = BkValue_AsReal(o);
      v.real *= r;
      return;
    }
    default:
      BkValue_ReportBinaryOpError("*=", v, o);  // a string on the left too
  }
}

void BkValue_DivAssignSlow(BkValue& v, const BkValue& o) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING: {
      const double l = BkValue_ToReal(v);
      const double r = BkValue_AsReal(o);
      StoreReal(v, l / r);
      return;
    }
    case KIND_INT32:
      if (BkValue_Kind(o) == KIND_INT32) {
        if (o.i32 == 0) return ReportDivideByZero();
        v.i32 = Div32(v.i32, o.i32);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        if (o.i64 == 0) return ReportDivideByZero();
        StoreInt64(v, Div64(v.i32, o.i64));
      } else {
        const double r = BkValue_AsReal(o);
        StoreReal(v, v.i32 / r);
      }
      return;
    case KIND_INT64:
      if (BkValue_Kind(o) == KIND_PTR) return BkValue_ReportBinaryOpError("/=", v, o);
      if (BkValue_Kind(o) == KIND_INT32 || BkValue_Kind(o) == KIND_INT64) {
        const int64_t r = BkValue_Kind(o) == KIND_INT32 ? o.i32 : o.i64;
        if (r == 0) return ReportDivideByZero();
        v.i64 = Div64(v.i64, r);
      } else {
        const double r = BkValue_AsReal(o);
        StoreReal(v, static_cast<double>(v.i64) / r);
      }
      return;
    case KIND_REAL: {
      if (BkValue_Kind(o) == KIND_PTR) return BkValue_ReportBinaryOpError("/=", v, o);
      const double r = BkValue_AsReal(o);
      v.real /= r;
      return;
    }
    default:
      BkValue_ReportBinaryOpError("/=", v, o);
  }
}

// Remainders take the sign of the dividend, as C's fmod and % do.
void BkValue_ModAssign(BkValue& v, const BkValue& o) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_STRING: {
      const double divisor = BkValue_AsReal(o);
      if (IsZeroDivisor(divisor)) return ReportModByZero();
      const double l = BkValue_ToReal(v);
      StoreReal(v, std::fmod(l, divisor));
      return;
    }
    case KIND_INT32:
      if (BkValue_Kind(o) == KIND_PTR) return BkValue_ReportBinaryOpError("%=", v, o);
      if (BkValue_Kind(o) == KIND_INT32) {
        if (o.i32 == 0) return ReportModByZero();
        v.i32 = Rem32(v.i32, o.i32);
      } else if (BkValue_Kind(o) == KIND_INT64) {
        if (o.i64 == 0) return ReportModByZero();
        StoreInt64(v, Rem64(v.i32, o.i64));
      } else {
        const double divisor = BkValue_AsReal(o);
        if (IsZeroDivisor(divisor)) return ReportModByZero();
        StoreReal(v, std::fmod(static_cast<double>(v.i32), divisor));
      }
      return;
    case KIND_INT64:
      if (BkValue_Kind(o) == KIND_PTR) return BkValue_ReportBinaryOpError("%=", v, o);
      if (BkValue_Kind(o) == KIND_INT32 || BkValue_Kind(o) == KIND_INT64) {
        const int64_t divisor = BkValue_Kind(o) == KIND_INT32 ? o.i32 : o.i64;
        if (divisor == 0) return ReportModByZero();
        v.i64 = Rem64(v.i64, divisor);
      } else {
        const double divisor = BkValue_AsReal(o);
        if (IsZeroDivisor(divisor)) return ReportModByZero();
        StoreReal(v, std::fmod(static_cast<double>(v.i64), divisor));
      }
      return;
    case KIND_REAL: {
      if (BkValue_Kind(o) == KIND_PTR) return BkValue_ReportBinaryOpError("%=", v, o);
      const double divisor = BkValue_AsReal(o);
      if (IsZeroDivisor(divisor)) return ReportModByZero();
      v.real = std::fmod(v.real, divisor);
      return;
    }
    default:
      BkValue_ReportBinaryOpError("%=", v, o);
  }
}

void BkValue_IncrementSlow(BkValue& v) { Step(v, 1, "++"); }
void BkValue_DecrementSlow(BkValue& v) { Step(v, -1, "--"); }

void BkValue_PostIncrement(BkValue& out, BkValue& v) {
  BkValue_InitCopy(out, v);
  try {
    BkValue_Increment(v);
  } catch (...) {
    BkValue_Free(out);
    BkValue_SetUndefined(out);
    throw;
  }
}

void BkValue_PostDecrement(BkValue& out, BkValue& v) {
  BkValue_InitCopy(out, v);
  try {
    BkValue_Decrement(v);
  } catch (...) {
    BkValue_Free(out);
    BkValue_SetUndefined(out);
    throw;
  }
}

void BkValue_OrAssignOne(BkValue& v) {
  BoolBecomesNumber(v);
  switch (BkValue_Kind(v)) {
    case KIND_INT32:
      v.i32 |= 1;
      return;
    case KIND_INT64:
      v.i64 |= 1;
      return;
    case KIND_REAL:
      v.real = static_cast<double>(Real_TruncateToInt64(v.real) | 1);
      return;
    default:
      BkValue_ReportBinaryOpError("|=", v, BkValue_MakeReal(1.0));
  }
}

// [SECTION] Binary operators.

void BkValue_AddSlow(BkValue& result, const BkValue& l, const BkValue& r) {
  // Two strings join straight into a new record, without a counted copy of the left one.
  if (BkValue_Kind(l) == KIND_STRING && BkValue_Kind(r) == KIND_STRING) return BkValue_ConcatStrings(result, l, r);
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_AddAssign(v, r); });
}
void BkValue_SubtractSlow(BkValue& result, const BkValue& l, const BkValue& r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_SubAssign(v, r); });
}
void BkValue_MultiplySlow(BkValue& result, const BkValue& l, const BkValue& r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_MulAssign(v, r); });
}
void BkValue_DivideSlow(BkValue& result, const BkValue& l, const BkValue& r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_DivAssign(v, r); });
}
void BkValue_Modulo(BkValue& result, const BkValue& l, const BkValue& r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_ModAssign(v, r); });
}

void BkValue_AddInt(BkValue& result, const BkValue& l, int32_t r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_AddAssign(v, BkValue_MakeInt32(r)); });
}
void BkValue_SubtractInt(BkValue& result, const BkValue& l, int32_t r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_SubAssign(v, BkValue_MakeInt32(r)); });
}
void BkValue_MultiplyInt(BkValue& result, const BkValue& l, int32_t r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_MulAssign(v, BkValue_MakeInt32(r)); });
}
void BkValue_ModuloInt(BkValue& result, const BkValue& l, int32_t r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_ModAssign(v, BkValue_MakeInt32(r)); });
}

void BkValue_AddRealSlow(BkValue& result, const BkValue& l, double r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_AddAssignReal(v, r); });
}
void BkValue_SubtractReal(BkValue& result, const BkValue& l, double r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_SubAssign(v, BkValue_MakeReal(r)); });
}
void BkValue_MultiplyReal(BkValue& result, const BkValue& l, double r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_MulAssign(v, BkValue_MakeReal(r)); });
}
void BkValue_DivideReal(BkValue& result, const BkValue& l, double r) {
  ApplyToCopy(result, l, [&](BkValue& v) { BkValue_DivAssign(v, BkValue_MakeReal(r)); });
}

void BkValue_IntAdd(BkValue& result, int32_t l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_AddAssign(v, r); });
}
void BkValue_IntSubtract(BkValue& result, int32_t l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_SubAssign(v, r); });
}
void BkValue_IntMultiply(BkValue& result, int32_t l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_MulAssign(v, r); });
}
void BkValue_RealAdd(BkValue& result, double l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_AddAssign(v, r); });
}
void BkValue_RealMultiply(BkValue& result, double l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_MulAssign(v, r); });
}
void BkValue_RealDivide(BkValue& result, double l, const BkValue& r) {
  ApplyToNumber(result, l, [&](BkValue& v) { BkValue_DivAssign(v, r); });
}

void BkValue_DivInt(BkValue& result, const BkValue& v, int32_t divisor) {
  // Undefined until the quotient is known, so a report that throws leaves nothing to release.
  BkValue_SetUndefined(result);
  if (divisor == 0) {
    ReportDivideByZero();
    BkValue_InitCopy(result, v);
    return;
  }
  switch (BkValue_Kind(v)) {
    case KIND_INT32:
      BkValue_ConstructInt32(result, Div32(v.i32, divisor));
      return;
    case KIND_INT64:
      BkValue_ConstructInt64(result, Div64(v.i64, divisor));
      return;
    default: {
      const int64_t whole = Real_TruncateToInt64(BkValue_AsReal(v));
      BkValue_ConstructReal(result, static_cast<double>(Div64(whole, divisor)));
    }
  }
}
