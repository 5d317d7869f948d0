// UTF-8 primitives: decoding, encoding, character stepping, length, white space and
// comparisons. The string builtins use them, and so do text input, fonts and text
// drawing, the debugger link, the web request reader and builtin variables.
//
// Nothing here validates. The length of a character follows from its first byte alone
// (below 0x80: 1; 11110xxx: 4; else bit 0x20 set: 3; else 2), so a stray continuation
// byte 0x80-0x9F starts a 2-byte character and 0xA0-0xBF or 0xF8-0xFF a 3-byte one.
// Stepping backward instead moves to the previous byte that is not 10xxxxxx, and the
// length in characters counts those bytes, so on broken text the three can disagree.
// What they never do is step past the terminating zero byte: a text that ends inside a
// multi-byte sequence ends its last character there.
//
// The primitives keep no state and may run on any thread over texts the caller owns.
#pragma once

#include <cstdint>

// ---- Stepping -------------------------------------------------------------------------------
// Bytes of the character at `p`: the first-byte rule, cut short by the terminating zero
// byte; 0 at the terminator itself.
int Utf8_CharLength(const char* p);
// The next character start after `p`; `p` itself at the terminator.
inline const char* Utf8_Next(const char* p) { return p + Utf8_CharLength(p); }
// Steps over up to `count` characters, stopping at the terminator. `skipped`, when given,
// receives how many were stepped over.
const char* Utf8_Skip(const char* p, int64_t count, int64_t* skipped = nullptr);
// The previous byte at or after `begin` that is not a continuation byte; `begin` when none.
const char* Utf8_Previous(const char* begin, const char* p);

// ---- Decoding and encoding --------------------------------------------------------------------
// The code point at *text; *text advances by the character's length (by 1 at the
// terminator, whose code point is 0).
uint32_t Utf8_DecodeNext(const char** text);
inline uint32_t Utf8_PeekCodePoint(const char* text) { return Utf8_DecodeNext(&text); }
// Writes 1 to 4 bytes (room for 4 needed); higher bits are dropped, surrogates kept.
int Utf8_EncodeCodePoint(char* out, uint32_t codePoint);

// Appends code points at an output position the caller has made room at.
struct Utf8Writer {
  char* position;
  void PutCodePoint(uint32_t codePoint) { position += Utf8_EncodeCodePoint(position, codePoint); }
};

// ---- Measuring and classifying ----------------------------------------------------------------
// Characters in the text: its bytes that are not of the form 10xxxxxx.
int32_t Utf8_Length(const char* text);
// 0x09-0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x180E, 0x2000-0x200D, 0x2028, 0x2029, 0x202F,
// 0x205F, 0x2060, 0x3000 and 0xFEFF.
bool Utf8_IsWhitespaceCodePoint(uint32_t codePoint);
inline bool Utf8_IsWhitespace(const char* text) { return Utf8_IsWhitespaceCodePoint(Utf8_PeekCodePoint(text)); }

// ---- Comparing and searching ------------------------------------------------------------------
// 0 when the texts are equal ignoring case (the C library's wide lower-case mapping of
// the current locale, on 16-bit code units); else the difference of the first pair of
// code points that differ. Only zero and non-zero mean anything.
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// 0 when the first n code points agree or both texts end together first; else the
// difference of the first differing pair. At least one pair is always compared.
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// Walking back from the terminator (tested too) to the first byte, the first character
// whose code point equals c1 or c2, each taken as a signed byte; null when none.
const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2);
