#include "runner/value/text_hash.h"

#include <cstring>

namespace {

constexpr uint32_t kC1 = 0xcc9e2d51;
constexpr uint32_t kC2 = 0x1b873593;

inline uint32_t RotateLeft(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

inline uint32_t ScrambleBlock(uint32_t k) {
  k *= kC1;
  k = RotateLeft(k, 15);
  return k * kC2;
}

// Final avalanche: every input bit affects every output bit.
inline uint32_t FinalMix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6b;
  h ^= h >> 13;
  h *= 0xc2b2ae35;
  h ^= h >> 16;
  return h;
}

}  // namespace

uint32_t HashBytes(const void* data, size_t length, uint32_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t blockCount = length / 4;
  uint32_t h = seed;

  for (size_t i = 0; i < blockCount; ++i) {
    uint32_t k;
    std::memcpy(&k, bytes + i * 4, 4);  // texts are not 4-byte aligned; blocks read little-endian
    h ^= ScrambleBlock(k);
    h = RotateLeft(h, 13);
    h = h * 5 + 0xe6546b64;
  }

  const uint8_t* tail = bytes + blockCount * 4;
  uint32_t k = 0;
  switch (length & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
      k ^= tail[0];
      h ^= ScrambleBlock(k);
  }

  h ^= uint32_t(length);
  return FinalMix(h);
}

uint32_t HashCString(const char* text) { return HashBytes(text, std::strlen(text), 0); }

bool CStringEquals(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
