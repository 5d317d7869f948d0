// The three-way comparison of two values that every equality and ordering test of
// compiled code reduces to (two numbers are handled inline in operators.h).
//
// The pair of kinds picks the rule. Worth knowing:
//   - an int32 or a reference against a number compares in SINGLE precision, so the
//     int32 16777217 equals the number 16777216;
//   - a string against a number, int or bool converts the string; a string that does
//     not convert is simply "different" (1);
//   - undefined against a number cannot be ordered (-2), so both undefined == 0 and
//     undefined < 0 are false;
//   - pointers and structs order in reverse of the other rules (a lower address gives 1).
#include <cstring>

#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/operators.h"
#include "runner/value/shared_string.h"

double g_CompareEpsilon = kDefaultCompareEpsilon;

namespace {

// The kinds that take part in the rules, one bit each so a rule can name a set.
enum KindBit : uint32_t {
  N = 1 << 0,   // number
  S = 1 << 1,   // string
  A = 1 << 2,   // array
  P = 1 << 3,   // ptr
  U = 1 << 4,   // undefined
  T = 1 << 5,   // struct
  I = 1 << 6,   // int32
  L = 1 << 7,   // int64
  B = 1 << 8,   // bool
  R = 1 << 9,   // reference
  X = 1 << 10,  // unset
  OTHER = 1 << 11,
};

uint32_t KindBitOf(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
      return N;
    case KIND_STRING:
      return S;
    case KIND_ARRAY:
      return A;
    case KIND_PTR:
      return P;
    case KIND_UNDEFINED:
      return U;
    case KIND_STRUCT:
      return T;
    case KIND_INT32:
      return I;
    case KIND_INT64:
      return L;
    case KIND_BOOL:
      return B;
    case KIND_REF:
      return R;
    case KIND_UNSET:
      return X;
    default:
      return OTHER;
  }
}

int CompareIntegers(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A bool, int32, int64 or reference as an integer: a bool's payload truncated, a
// reference's low 32 bits, signed.
int64_t IntegerOf(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_BOOL:
      return Real_TruncateToInt64(v.real);
    case KIND_INT64:
      return v.i64;
    default:
      return v.i32;
  }
}

float SingleOf(const BkValue& v) {
  return BkValue_Kind(v) == KIND_REAL ? static_cast<float>(v.real) : static_cast<float>(v.i32);
}

// A string record's text, null for a null record or a record without text.
const char* TextOrNull(const BkValue& v) { return (v.str && v.str->text) ? v.str->text : nullptr; }

int CompareStrings(const BkValue& l, const BkValue& r) {
  const char* a = TextOrNull(l);
  const char* b = TextOrNull(r);
  // A missing text equals an empty one and differs from any other, in either order.
  if (!a && !b) return 0;
  if (!a) return *b ? 1 : 0;
  if (!b) return *a ? 1 : 0;
  const int c = std::strcmp(a, b);  // compares as unsigned bytes
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A string against a number: the string converts to a double; one that does not is 1.
int CompareStringWithReal(const BkValue& s, double number, bool stringOnLeft, double epsilon, bool report) {
  bool failed = false;
  const double converted = Text_ToReal(SharedString_Text(s.str), report, &failed);
  if (failed) return 1;
  return stringOnLeft ? BkValue_CompareReals(converted, number, epsilon)
                      : BkValue_CompareReals(number, converted, epsilon);
}

// A string against an int32, reference, int64 or bool: the string converts to an
// integer (to a bool against a bool) and the two compare by value.
int CompareStringWithInteger(const BkValue& s, const BkValue& other, bool stringOnLeft, bool report) {
  const char* text = SharedString_Text(s.str);
  bool failed = false;
  int64_t fromString;
  int64_t fromOther;
  switch (BkValue_Kind(other)) {
    case KIND_BOOL:
      fromString = Text_ToBool(text, report, &failed) ? 1 : 0;
      fromOther = Real_TruncateToInt64(other.real);
      break;
    case KIND_INT64:
      fromString = Text_ToInt64(text, report, &failed);
      fromOther = other.i64;
      break;
    default:  // int32 or reference: the low 32 bits of both
      fromString = static_cast<int32_t>(Text_ToInt64(text, report, &failed));
      fromOther = other.i32;
      break;
  }
  if (failed) return 1;
  return stringOnLeft ? CompareIntegers(fromString, fromOther) : CompareIntegers(fromOther, fromString);
}

int CompareAddresses(const void* l, const void* r) {
  if (l == r) return 0;
  return reinterpret_cast<uintptr_t>(l) < reinterpret_cast<uintptr_t>(r) ? 1 : -1;
}

}  // namespace

int BkValue_CompareSlow(const BkValue& l, const BkValue& r, double epsilon, bool report) {
  const uint32_t kl = KindBitOf(l);
  const uint32_t kr = KindBitOf(r);
  // is(a, b): one operand is of a kind in set a and the other of a kind in set b.
  const auto is = [&](uint32_t a, uint32_t b) { return ((kl & a) && (kr & b)) || ((kl & b) && (kr & a)); };

  if ((kl & (N | B)) && (kr & (N | B))) return BkValue_CompareReals(l.real, r.real, epsilon);
  if (is(N, S)) {
    return kl == S ? CompareStringWithReal(l, r.real, true, epsilon, report)
                   : CompareStringWithReal(r, l.real, false, epsilon, report);
  }
  if (is(N, I | R)) {
    const float d = SingleOf(l) - SingleOf(r);  // single precision on purpose
    return BkValue_CompareDifference(d, epsilon);
  }
  if (is(N, L)) {
    const double a = kl == N ? l.real : static_cast<double>(l.i64);
    const double b = kr == N ? r.real : static_cast<double>(r.i64);
    return BkValue_CompareDifference(a - b, epsilon);
  }
  if (kl == S && kr == S) return CompareStrings(l, r);
  if (is(S, I | R | L | B)) {
    return kl == S ? CompareStringWithInteger(l, r, true, report) : CompareStringWithInteger(r, l, false, report);
  }
  if ((kl & (I | L | B | R)) && (kr & (I | L | B | R))) {
    if (kl == R && kr == R) return CompareIntegers(l.i64, r.i64);  // type and index together
    return CompareIntegers(IntegerOf(l), IntegerOf(r));
  }
  if (kl == A && kr == A) return (l.arr && l.arr == r.arr) ? 0 : 1;
  if (is(A, N | T | I | L | B | R)) {
    if (report) ShowRuntimeError("Illegal array use");
    return 1;
  }
  if (is(A, U)) return (kl == A ? l.arr : r.arr) == nullptr ? 0 : 1;
  if (kl == U && kr == U) return 0;
  if (is(U, N | T | I | L | B | R)) return COMPARE_UNORDERED;
  if ((kl == P && kr == P) || (kl == T && kr == T)) return CompareAddresses(l.ptr, r.ptr);
  if (is(X, N | A | T | I | L | B | R | X)) {
    ShowRuntimeError("Cannot compare unset variables");
    return 0;
  }
  return kl == N ? -1 : 1;
}
