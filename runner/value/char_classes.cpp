// Character classes of the number parser: digits of a radix and white space.
//
// White space is wider than the Unicode property of that name: beyond the ASCII
// controls, the space, the no-break space and the line separator, every code point
// above U+00A0 whose general category is a spacing mark (Mc), a separator (Zs, Zl, Zp)
// or "other" (Cc, Cf, Cs, Co) counts, so "12\u00AD" (soft hyphen, Cf) reads as 12.
#include "runner/value/object_protocol.h"

bool Char_IsDigitOfRadix(uint32_t c, int32_t radix) {
  int32_t value = 0;
  if (c >= '0' && c <= '9') {
    value = static_cast<int32_t>(c - '0');
  } else if (c >= 'a' && c <= 'z') {
    value = static_cast<int32_t>(c - 'a') + 10;
  } else if (c >= 'A' && c <= 'Z') {
    value = static_cast<int32_t>(c - 'A') + 10;
  } else {
    return false;
  }
  return value < radix;
}

bool Char_IsJSWhiteSpace(uint32_t codePoint) {
  if ((codePoint >= 0x09 && codePoint <= 0x0D) || codePoint == 0x20 || codePoint == 0xA0 || codePoint == 0x2028)
    return true;
  if (codePoint <= 0xA0) return false;
  switch (Unicode_GeneralCategory(codePoint)) {
    case UCAT_Mc:
    case UCAT_Zs:
    case UCAT_Zl:
    case UCAT_Zp:
    case UCAT_Cc:
    case UCAT_Cf:
    case UCAT_Cs:
    case UCAT_Co:
      return true;
    default:
      return false;
  }
}
