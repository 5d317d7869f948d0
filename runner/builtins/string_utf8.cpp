// UTF-8 primitives. See the header for the character length rule and why stepping,
// backward stepping and counting may disagree on broken text.
#include "runner/builtins/string_utf8.h"

#include <bit>
#include <cstring>
#include <cwctype>

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length the first byte announces, before the terminator is considered.
int RuleLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xF8) == 0xF0) return 4;
  if (b & 0x20) return 3;
  return 2;
}

// The wide-character lower-case mapping on a 16-bit code unit, as the comparison uses it.
uint32_t LowerCodeUnit(uint32_t codePoint) {
  return static_cast<uint32_t>(std::towlower(static_cast<wint_t>(static_cast<uint16_t>(codePoint))));
}

}  // namespace

int Utf8_CharLength(const char* p) {
  const auto b = static_cast<unsigned char>(*p);
  if (b == 0) return 0;
  const int announced = RuleLength(b);
  for (int i = 1; i < announced; ++i)
    if (p[i] == '\0') return i;
  return announced;
}

const char* Utf8_Skip(const char* p, int64_t count, int64_t* skipped) {
  int64_t n = 0;
  while (n < count && *p) {
    p = Utf8_Next(p);
    ++n;
  }
  if (skipped) *skipped = n;
  return p;
}

const char* Utf8_Previous(const char* begin, const char* p) {
  while (p > begin) {
    --p;
    if (!IsContinuation(static_cast<unsigned char>(*p))) return p;
  }
  return begin;
}

uint32_t Utf8_DecodeNext(const char** text) {
  const auto* p = reinterpret_cast<const unsigned char*>(*text);
  const int length = Utf8_CharLength(*text);
  if (length == 0) {  // the terminator: code point 0, one byte
    *text += 1;
    return 0;
  }
  *text += length;
  // Bytes cut off by the terminator read as zero continuation bits.
  auto tail = [&](int i) -> uint32_t { return i < length ? (p[i] & 0x3Fu) : 0u; };
  const uint32_t b = p[0];
  switch (RuleLength(p[0])) {
    case 1:
      return b;
    case 4:
      return ((b & 7u) << 18) | (tail(1) << 12) | (tail(2) << 6) | tail(3);
    case 3:
      return ((b & 0x0Fu) << 12) | (tail(1) << 6) | tail(2);
    default:
      return ((b & 0x1Fu) << 6) | tail(1);
  }
}

int Utf8_EncodeCodePoint(char* out, uint32_t c) {
  auto* o = reinterpret_cast<unsigned char*>(out);
  if (c < 0x80) {
    o[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    o[0] = static_cast<unsigned char>(0xC0 | ((c >> 6) & 0x1F));
    o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    o[0] = static_cast<unsigned char>(0xE0 | ((c >> 12) & 0x0F));
    o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  o[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
  o[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  o[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

int32_t Utf8_Length(const char* text) {
  if (!text) return 0;
  // Counts continuation bytes eight at a time and subtracts them from the byte length;
  // the words are copied out of the text, so nothing past the terminator is read.
  const size_t bytes = std::strlen(text);
  size_t continuation = 0;
  size_t i = 0;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, text + i, 8);
    // Bit 7 set and bit 6 clear in a byte: (w << 1) moves each bit 6 up to bit 7.
    continuation += static_cast<size_t>(std::popcount(w & ~(w << 1) & kHighBits));
  }
  for (; i < bytes; ++i) continuation += IsContinuation(static_cast<unsigned char>(text[i])) ? 1 : 0;
  return static_cast<int32_t>(bytes - continuation);
}

bool Utf8_IsWhitespaceCodePoint(uint32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0) return true;
  if (c < 0x1680) return false;
  return c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

int32_t Utf8_CompareNoCase(const char* a, const char* b) {
  for (;;) {
    const uint32_t ca = Utf8_DecodeNext(&a);
    const uint32_t cb = Utf8_DecodeNext(&b);
    // b's end stops the walk too: a code point whose low 16 bits are 0 would otherwise
    // compare equal to the terminator and the walk would run past it.
    if (LowerCodeUnit(ca) != LowerCodeUnit(cb) || ca == 0 || cb == 0) return static_cast<int32_t>(ca - cb);
  }
}

int32_t Utf8_CompareN(const char* a, const char* b, int32_t n) {
  for (;;) {
    const uint32_t ca = Utf8_DecodeNext(&a);
    const uint32_t cb = Utf8_DecodeNext(&b);
    if (ca != cb || n < 2) return static_cast<int32_t>(ca - cb);
    --n;
    if (ca == 0) return 0;
  }
}

const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2) {
  const auto want1 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c1)));
  const auto want2 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c2)));
  const char* p = text + std::strlen(text);
  for (;;) {
    const uint32_t c = Utf8_PeekCodePoint(p);
    if (c == want1 || c == want2) return p;
    if (p == text) return nullptr;
    p = Utf8_Previous(text, p);
  }
}
