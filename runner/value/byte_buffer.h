// A plain growable byte buffer on the C run-time heap, outside the memory manager (the
// debugger link builds its messages in one).
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteBuffer {
  uint8_t* bytes = nullptr;
  size_t size = 0;  // bytes allocated
  size_t used = 0;  // bytes written
};

// Makes room for `extra` more bytes: the new size is 3/2 of the current size (of `extra`
// for an empty buffer), or 3/2 of used + extra when that is larger. The first `size` bytes
// are kept. False, with the buffer unchanged, when the heap has no memory.
bool ByteBuffer_Grow(ByteBuffer& buffer, size_t extra);
// Frees the bytes and empties the buffer.
void ByteBuffer_Free(ByteBuffer& buffer);
