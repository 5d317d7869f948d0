#include "runner/value/byte_buffer.h"

#include <algorithm>
#include <cstdlib>

bool ByteBuffer_Grow(ByteBuffer& buffer, size_t extra) {
  const size_t base = buffer.size != 0 ? buffer.size : extra;
  const size_t grown = std::max(base * 3 / 2, (buffer.used + extra) * 3 / 2);
  if (grown <= buffer.size) return true;
  auto* moved = static_cast<uint8_t*>(std::realloc(buffer.bytes, grown));
  if (moved == nullptr) return false;
  buffer.bytes = moved;
  buffer.size = grown;
  return true;
}

void ByteBuffer_Free(ByteBuffer& buffer) {
  std::free(buffer.bytes);
  buffer = ByteBuffer{};
}
