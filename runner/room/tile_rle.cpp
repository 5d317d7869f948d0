#include "runner/room/tile_rle.h"

#include <cstring>

#include "runner/base/console.h"

namespace {

constexpr size_t kRepeatRunBytes = 5;
constexpr size_t kMaxRepeatCells = 128;

bool ReadCell(const uint8_t* bytes, size_t byteCount, size_t& at, uint32_t& cell) {
  if (byteCount - at < 4) return false;
  std::memcpy(&cell, bytes + at, 4);
  at += 4;
  return true;
}

}  // namespace

size_t TileData_MaxCells(size_t byteCount) { return byteCount / kRepeatRunBytes * kMaxRepeatCells; }

int32_t TileData_DecodeRle(const uint8_t* bytes, size_t byteCount, uint32_t* cells, int32_t cellCapacity,
                           int32_t expected) {
  int32_t decoded = 0;  // cells the stream described, stored or not
  int32_t written = 0;
  size_t at = 0;
  auto store = [&](uint32_t cell) {
    if (written < cellCapacity) cells[written++] = cell;
    ++decoded;
  };
  while (decoded < expected && at < byteCount) {
    const uint8_t header = bytes[at++];
    const int32_t n = header & 0x7F;
    uint32_t cell = 0;
    if (header & 0x80) {
      if (!ReadCell(bytes, byteCount, at, cell)) break;
      for (int32_t i = 0; i <= n && decoded < expected; ++i) store(cell);
    } else {
      bool truncated = false;
      for (int32_t i = 0; i < n; ++i) {
        if (!ReadCell(bytes, byteCount, at, cell)) {
          truncated = true;
          break;
        }
        // Cells beyond the expected count have no place to go; they are read and dropped.
        if (decoded < expected) store(cell);
      }
      if (truncated) break;
    }
  }
  if (written != expected)
    ReleaseConsole_Printf("size mismatch got %d expected %d - sz=%d\n", written, expected, expected - decoded);
  return written;
}
