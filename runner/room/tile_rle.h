// Tile cells as the game data file stores them: runs of 32-bit cells.
//
// A run starts with a header byte h, n = h & 0x7F. With bit 7 set one cell follows and is
// written n + 1 times; otherwise n cells follow as they are.
#pragma once

#include <cstddef>
#include <cstdint>

// The most cells a coded stream of `byteCount` bytes can describe: every run a repeat of
// 128 cells in 5 bytes. A map claiming more cells than this is corrupt, and no more cells
// than this are ever made for it.
size_t TileData_MaxCells(size_t byteCount);

// Decodes the `expected` cells of a stream from `bytes` (never reading past `byteCount`)
// into `cells`, which holds `cellCapacity` entries: cells beyond them are read and
// dropped. The number of cells written; a count other than `expected` is reported on the
// release console.
int32_t TileData_DecodeRle(const uint8_t* bytes, size_t byteCount, uint32_t* cells, int32_t cellCapacity,
                           int32_t expected);
// The same with room for all `expected` cells.
inline int32_t TileData_DecodeRle(const uint8_t* bytes, size_t byteCount, uint32_t* cells, int32_t expected) {
  return TileData_DecodeRle(bytes, byteCount, cells, expected, expected);
}
