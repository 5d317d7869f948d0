// Bounds-checked reads of the loaded game data file.
//
// Every chunk loader reads records through file offsets taken from the file itself, so
// each read is checked against the file: a truncated or corrupt file gives a clear
// failure instead of a read outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct GameDataView {
  const uint8_t* base = nullptr;
  size_t size = 0;

  // True when [offset, offset + bytes) lies inside the file.
  bool Contains(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }

  bool ReadU32(uint64_t offset, uint32_t* out) const {
    if (!Contains(offset, 4)) return false;
    std::memcpy(out, base + offset, 4);
    return true;
  }
  bool ReadI32(uint64_t offset, int32_t* out) const {
    if (!Contains(offset, 4)) return false;
    std::memcpy(out, base + offset, 4);
    return true;
  }
  bool ReadF32(uint64_t offset, float* out) const {
    if (!Contains(offset, 4)) return false;
    std::memcpy(out, base + offset, 4);
    return true;
  }
  bool ReadU16(uint64_t offset, uint16_t* out) const {
    if (!Contains(offset, 2)) return false;
    std::memcpy(out, base + offset, 2);
    return true;
  }
  bool ReadU8(uint64_t offset, uint8_t* out) const {
    if (!Contains(offset, 1)) return false;
    *out = base[offset];
    return true;
  }
  // The zero-terminated text at a file offset; null when the offset is 0 (none), lies
  // outside the file or the text runs off its end. Texts are borrowed from the file.
  const char* StringAt(uint64_t offset) const {
    if (offset == 0 || offset >= size) return nullptr;
    const void* end = std::memchr(base + offset, 0, size - offset);
    return end ? reinterpret_cast<const char*>(base + offset) : nullptr;
  }
  // The file offset of a pointer into the file.
  uint32_t OffsetOf(const void* p) const { return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - base); }
};

// One chunk of the loaded file as its loader is handed it: where its body lies and the
// file's format number (from the header), so a loader needs nothing but this.
struct GameDataChunk {
  GameDataView file;
  uint32_t offset = 0;  // file offset of the chunk's body
  uint32_t length = 0;
  uint8_t format = 0;
};
