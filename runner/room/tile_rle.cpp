#include "runner/room/tile_rle.h"

#include <cstring>

#include "runner/base/console.h"

namespace {

bool ReadCell(const uint8_t* bytes, size_t byteCount, size_t& at, uint32_t& cell) {
  if (byteCount - at < 4) return false;
  std::memcpy(&cell, bytes + at, 4);
  at += 4;
  return true;
}

}  // namespace

int32_t TileData_DecodeRle(const uint8_t* bytes, size_t byteCount, uint32_t* cells, int32_t expected) {
  int32_t written = 0;
  int32_t remaining = expected;
  size_t at = 0;
  while (remaining > 0 && at < byteCount) {
    const uint8_t header = bytes[at++];
    const int32_t n = header & 0x7F;
    uint32_t cell = 0;
    if (header & 0x80) {
      if (!ReadCell(bytes, byteCount, at, cell)) break;
      for (int32_t i = 0; i <= n && remaining > 0; ++i, --remaining) cells[written++] = cell;
    } else {
      bool truncated = false;
      for (int32_t i = 0; i < n; ++i) {
        if (!ReadCell(bytes, byteCount, at, cell)) {
          truncated = true;
          break;
        }
        // Cells beyond the expected count have no place to go; they are read and dropped.
        if (remaining > 0) {
          cells[written++] = cell;
          --remaining;
        }
      }
      if (truncated) break;
    }
  }
  if (written != expected)
    ReleaseConsole_Printf("size mismatch got %d expected %d - sz=%d\n", written, expected, remaining);
  return written;
}
