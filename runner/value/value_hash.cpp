// Value hashing: the keys under which hashed builtins (struct and map lookups by value)
// store values, and the 32-bit form given to native extensions.
#include <array>

#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/shared_string.h"

namespace {

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

// CRC-32 with the reflected polynomial, started at all ones and, unlike the usual
// checksum, not inverted at the end: keys already stored under it must stay valid, so
// "" hashes to 0xFFFFFFFF. A null record hashes to 0.
uint32_t HashString(const SharedString* s) {
  if (!s) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(SharedString_Text(s)); *p; ++p)
    crc = kCrc32Table[(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace

uint64_t BkValue_HashKey(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_STRING:
      return HashString(v.str);
    case KIND_UNDEFINED:
      return 1;
    case KIND_INT32:
      return static_cast<uint64_t>(static_cast<int64_t>(v.i32));
    case KIND_UNSET:
      ShowRuntimeError("HASH argument is unset");
      return v.bits;
    default:
      return v.bits;
  }
}

uint32_t BkValue_HashKey32(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
      return static_cast<uint32_t>(Real_TruncateToInt32(v.real));
    case KIND_STRING:
      return HashString(v.str);
    case KIND_ARRAY:
      return v.arr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v.arr->elements)) : 0;
    case KIND_UNDEFINED:
      return 1;
    case KIND_UNSET:
      ShowRuntimeError("HASH argument is unset");
      return static_cast<uint32_t>(v.bits);
    default:
      return static_cast<uint32_t>(v.bits);
  }
}
