// Tile cells as the game data file stores them: runs of 32-bit cells.
//
// A run starts with a header byte h, n = h & 0x7F. With bit 7 set one cell follows and is
// written n + 1 times; otherwise n cells follow as they are.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes up to `expected` cells from `bytes` (never reading past `byteCount`) into
// `cells`, which holds `expected` entries; a run that would write past them is cut. The
// number of cells written; a count other than `expected` is reported on the release console.
int32_t TileData_DecodeRle(const uint8_t* bytes, size_t byteCount, uint32_t* cells, int32_t expected);
