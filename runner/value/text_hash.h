// Hash and equality of zero-terminated texts.
//
// The text-keyed hash maps (name tables, tag tables) and the string code hash a text
// with MurmurHash3, x86 32-bit variant: fast on short names, well mixed in the low bits
// that a power-of-two table uses for positions.
#pragma once

#include <cstddef>
#include <cstdint>

// MurmurHash3 (x86, 32-bit) of length bytes with the given seed.
uint32_t HashBytes(const void* data, size_t length, uint32_t seed);
// HashBytes over the text's bytes without the terminator, seed 0.
uint32_t HashCString(const char* text);
// Byte-wise equality of two zero-terminated texts.
bool CStringEquals(const char* a, const char* b);
