// Tracked heap blocks: what the memory manager serves when no pool does.
//
// Each block is one C run-time allocation of the request plus a 32-byte header, and the
// caller gets the address after the header. The header lets free, realloc and the
// ownership test recognise the manager's blocks and know their size:
//
//   +0   8 bytes zero
//   +8   requested size, low 32 bits
//   +12  0xDEADC0DE
//   +16  0xBAADB00B
//   +20  8 bytes zero (so the aligned-block marker test below fails on a plain block)
//   +28  zero
//   +32  the caller's bytes
//
// An aligned block is a block whose address was rounded up; when rounding moved it, the
// word 8 bytes before the returned address is 0x1234ABCD and the word 4 bytes before it
// the distance back to the unrounded address with the top bit set.
//
// Sizes are recorded in 32 bits, so the byte count of a block of 4 GiB or more is known
// only modulo 4 GiB; the runner never makes one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/value/memory.h"

constexpr size_t kTrackedHeaderBytes = 32;

// A new tracked block, zero-filled when asked; null when the size overflows or the C heap
// has no memory. Reports nothing: the caller decides.
void* TrackedHeap_Alloc(size_t size, bool zero);

// What the bytes before an address say about it.
struct TrackedBlockProbe {
  const uint8_t* header;  // the tracking header, or null when there is none
  uint32_t recordedSize;  // the size in the header
  uint32_t alignOffset;   // distance from the unrounded address (0 unless aligned)
};
// Reads the header words before any address, ours or not.
TrackedBlockProbe TrackedHeap_Probe(const void* block);

// Frees a block that no pool owns: through its header when it has one, else it goes to
// the C run-time free unchanged.
void TrackedHeap_Free(void* block);

// Marks an aligned block that rounding moved `distance` bytes from its unrounded address.
void AlignedBlock_WriteMarker(void* block, uint32_t distance);

// Bytes in tracked blocks now.
int64_t TrackedHeap_Bytes();
// The statistics snapshot under the heap lock: the in-use bytes of the C heap less the
// pooled free bytes, and the peak raised to that.
MemoryStats TrackedHeap_Snapshot(int64_t pooledFreeBytes);
