// Number to text as scripts see it ("0.1", "1e+21", "0.000001").
//
// Two stages: the decimal digits and exponent of the number (the shortest digits that
// read back as exactly the same double, or a given number of correctly rounded ones),
// then their layout. The digit stage is the standard library's exact conversion, which
// gives the same digits as the classic shortest-conversion algorithm: the fewest
// digits that round-trip, and of those the ones nearest the exact value.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runner/value/object_protocol.h"

namespace {

// Every double has at most 767 significant decimal digits; more are all zeros.
constexpr int32_t kMaxSignificantDigits = 767;
// Room for the mantissa with its point, an exponent like "e-324" and a terminator.
constexpr int32_t kScientificTextSize = kMaxSignificantDigits + 16;

// Appends characters while they fit, keeping one byte for the terminator.
class BoundedWriter {
 public:
  BoundedWriter(char* buffer, int32_t size) : position_(buffer), end_(buffer + size) {}
  void Put(char c) {
    if (end_ - position_ < 2) {
      overflow_ = true;
      return;
    }
    *position_++ = c;
  }
  void Put(const char* text, int32_t n) {
    for (int32_t i = 0; i < n; ++i) Put(text[i]);
  }
  void PutZeros(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Put('0');
  }
  // The terminator's position, or null when something did not fit.
  char* Finish() {
    if (overflow_ || position_ >= end_) return nullptr;
    *position_ = '\0';
    return position_;
  }

 private:
  char* position_;
  char* end_;
  bool overflow_ = false;
};

}  // namespace

bool Real_IsNonFinite(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return ((bits >> 52) & 0x7FF) == 0x7FF;
}

int32_t Number_ShortestDigits(double x, int32_t digits, char* out, int32_t* exponent) {
  *exponent = 0;
  if (Real_IsNonFinite(x)) return 0;
  x = std::fabs(x);
  if (x == 0.0) {
    out[0] = '0';
    *exponent = 1;
    return 1;
  }
  // Scientific form "d.ddde+XX": the digits are the mantissa's, the exponent is one less
  // than the decimal exponent of the 0.d1 d2 ... form.
  char text[kScientificTextSize];
  const std::to_chars_result r =
      digits <= 0 ? std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific)
                  : std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific,
                                  std::min(digits, kMaxSignificantDigits) - 1);
  *r.ptr = '\0';  // to_chars does not terminate; the exponent is read with strtol
  const char* e = std::find(text, r.ptr, 'e');
  int32_t count = 0;
  for (const char* p = text; p < e; ++p)
    if (*p != '.') out[count++] = *p;
  while (count > 1 && out[count - 1] == '0') --count;
  *exponent = static_cast<int32_t>(std::strtol(e + 1, nullptr, 10)) + 1;
  return count;
}

char* Number_LayoutDigits(char* buffer, int32_t size, bool negative, const char* digits, int32_t count, int32_t exponent) {
  BoundedWriter w(buffer, size);
  if (negative) w.Put('-');
  const int32_t k = exponent;
  if (k < -5 || k > count + 20) {
    w.Put(digits[0]);
    if (count > 1) {
      w.Put('.');
      w.Put(digits + 1, count - 1);
    }
    w.Put('e');
    w.Put(k - 1 < 0 ? '-' : '+');
    char power[16];
    const std::to_chars_result r = std::to_chars(power, power + sizeof power, std::abs(k - 1));
    w.Put(power, static_cast<int32_t>(r.ptr - power));
  } else if (k > 0) {
    if (k >= count) {
      w.Put(digits, count);
      w.PutZeros(k - count);
    } else {
      w.Put(digits, k);
      w.Put('.');
      w.Put(digits + k, count - k);
    }
  } else {
    w.Put("0.", 2);
    w.PutZeros(-k);
    w.Put(digits, count);
  }
  return w.Finish();
}

char* Number_FormatShortest(char* buffer, double x, int32_t digits, int32_t size) {
  if (!buffer || size < std::max(digits, 0) + 10) return nullptr;
  if (Real_IsNonFinite(x)) {
    const char* text = std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
    BoundedWriter w(buffer, size);
    w.Put(text, static_cast<int32_t>(std::strlen(text)));
    return w.Finish();
  }
  char significant[kMaxSignificantDigits + 1];
  int32_t exponent = 0;
  const int32_t count = Number_ShortestDigits(x, digits, significant, &exponent);
  return Number_LayoutDigits(buffer, size, x < 0, significant, count, exponent);
}
