// Parsing numbers and bools from text.
//
// Script texts write numbers three ways: binary after "0b", hexadecimal after "0x", and
// decimal. Binary and hexadecimal (and the decimal form of the integer parsers) may
// group digits with "_": "0xFF_FF", "0b1010_0101". The first group must have a digit,
// so "0x_FF" fails while "0xF_F" is 255. Each group is read by the C library conversion
// and appended digit-wise: the value so far times base^(group length), plus the group.
//
// Every parser leaves in its out value what it read, also when it fails, because the
// conversions give that value after reporting a text that does not parse.
#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runner/value/convert.h"

namespace {

// A group after "_" continues only with a digit of its base; hexadecimal groups must
// start with a decimal digit or an upper-case letter.
bool StartsGroup(char c, int base) {
  switch (base) {
    case 2:
      return c == '0' || c == '1';
    case 16:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    default:
      return c >= '0' && c <= '9';
  }
}

// Reads one group with `readGroup` (a C library conversion), then the groups that follow
// "_" separators. Returns false when the first group has no digit; `end` is left after
// what was read (after trailing separators too).
template <typename Word, typename ReadGroup>
bool ReadGroupedDigits(const char* text, int base, ReadGroup readGroup, Word* out, const char** end) {
  char* groupEnd = nullptr;
  Word value = readGroup(text, &groupEnd, base);
  *out = value;
  *end = groupEnd;
  if (groupEnd == text) return false;
  const char* p = groupEnd;
  while (*p == '_') {
    while (*p == '_') ++p;
    *end = p;
    if (!StartsGroup(*p, base)) break;
    const Word group = readGroup(p, &groupEnd, base);
    for (const char* q = p; q < groupEnd; ++q) value = static_cast<Word>(value * static_cast<Word>(base));
    value = static_cast<Word>(value + group);
    p = groupEnd;
    *end = p;
  }
  *out = value;
  return true;
}

uint64_t ReadU64(const char* p, char** end, int base) { return std::strtoull(p, end, base); }

// The integer parser is defined by a C library whose long is 32 bits wide: its strtoul
// saturates at 0xFFFFFFFF (a leading "-" negates modulo 2^32) and its strtol at the
// int32 limits. These reproduce that on any platform.
uint32_t ReadU32(const char* p, char** end, int base) {
  const char* s = p;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  const bool negative = *s == '-';
  errno = 0;
  uint64_t v = std::strtoull(p, end, base);
  if (*end == p) return 0;
  const uint64_t magnitude = negative ? (0 - v) : v;
  if (errno == ERANGE || magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  const uint32_t m = static_cast<uint32_t>(magnitude);
  return negative ? 0u - m : m;
}

uint32_t ReadI32(const char* p, char** end, int base) {
  const long long v = std::strtoll(p, end, base);
  if (v > INT32_MAX) return static_cast<uint32_t>(INT32_MAX);
  if (v < INT32_MIN) return static_cast<uint32_t>(INT32_MIN);
  return static_cast<uint32_t>(static_cast<int32_t>(v));
}

bool HasPrefix(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

bool ParseNumberText(const char* text, double* out) {
  *out = 0.0;
  if (!text) return false;
  const char* end = text;
  if (HasPrefix(text, "0b")) {
    uint64_t bits = 0;
    const bool ok = ReadGroupedDigits(text + 2, 2, ReadU64, &bits, &end);
    *out = static_cast<double>(bits);
    if (!ok) return false;
  } else if (HasPrefix(text, "0x")) {
    uint64_t bits = 0;
    const bool ok = ReadGroupedDigits(text + 2, 16, ReadU64, &bits, &end);
    *out = static_cast<double>(static_cast<int64_t>(bits));
    if (!ok) return false;
  } else {
    char* e = nullptr;
    *out = std::strtod(text, &e);
    if (e == text) {
      // The text form of a reference ("ref 12") reads back as its index.
      if (!HasPrefix(text, "ref ")) return false;
      *out = std::strtod(text + 4, &e);
      if (e == text + 4) return false;
    }
    end = e;
  }
  return !(g_StrictNumberParsing && *end != '\0');
}

bool ParseInt64Text(const char* text, int64_t* out) {
  *out = 0;
  if (!text) return false;
  const int base = HasPrefix(text, "0b") ? 2 : HasPrefix(text, "0x") ? 16 : 10;
  const char* digits = base == 10 ? text : text + 2;
  uint64_t bits = 0;
  const char* end = digits;
  const bool ok = ReadGroupedDigits(digits, base, ReadU64, &bits, &end);
  *out = static_cast<int64_t>(bits);
  if (!ok) return false;
  return !(g_StrictNumberParsing && *end != '\0');
}

bool ParseInt32Text(const char* text, int32_t* out) {
  *out = 0;
  if (!text) return false;
  uint32_t bits = 0;
  const char* end = text;
  bool ok;
  if (HasPrefix(text, "0b"))
    ok = ReadGroupedDigits(text + 2, 2, ReadU32, &bits, &end);
  else if (HasPrefix(text, "0x"))
    ok = ReadGroupedDigits(text + 2, 16, ReadU32, &bits, &end);
  else
    ok = ReadGroupedDigits(text, 10, ReadI32, &bits, &end);
  *out = static_cast<int32_t>(bits);
  // Always strict, whatever the game options say.
  return ok && *end == '\0';
}

bool ParseBoolText(const char* text, bool* out) {
  *out = false;
  if (!text) return false;
  double d = 0.0;
  if (ParseNumberText(text, &d)) {
    *out = d > 0.5;
    return true;
  }
  if (strcasecmp(text, "true") == 0) {
    *out = true;
    return true;
  }
  return strcasecmp(text, "false") == 0;
}
