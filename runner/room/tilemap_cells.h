// The cells of a tilemap element and the words they hold.
//
// A cell is one 32-bit tile word: bits 0-18 the tile index (0 the empty tile), bit 28
// mirror, bit 29 flip, bit 30 rotate; the other bits pass through untouched. Whatever
// interprets a cell (drawing, collisions, the index check of the setters) uses it
// masked by the tilemap's own mask and the global tile mask; the stored word is never
// masked.
//
// A tilemap of a room read from the game data keeps its cells run-length coded inside
// the file; the first builtin that reads or writes them gives the element its own
// decoded cells, and the file's bytes are never written.
#pragma once

#include <cstddef>
#include <cstdint>

struct LayerElement;

constexpr uint32_t kTileIndexMask = 0x7FFFF;
constexpr uint32_t kTileMirrorBit = 0x10000000;
constexpr uint32_t kTileFlipBit = 0x20000000;
constexpr uint32_t kTileRotateBit = 0x40000000;
constexpr uint32_t kTileDefaultMask = 0x7FFFFFFF;

// The global tile mask, for the whole run: kTileDefaultMask when a game's rooms are read,
// and only tilemap_set_global_mask changes it after that (room changes keep it).
uint32_t& TileMask_Global();

// A tilemap's own cells, decoded from the game data when they still lie coded there, and
// not shared with any copy of the element (writes stay in this element). Null when the
// map has no cells. `count` receives the cells held: width x height, fewer only when a
// corrupt file supplied fewer; readers stop there.
uint32_t* TilemapCells_Own(LayerElement& tilemap, size_t* count);
// A fresh zero-filled grid of width x height cells for the element (none for an empty
// size); false, with the element unchanged, when the size is beyond what a grid can hold.
bool TilemapCells_Allocate(LayerElement& tilemap, int32_t width, int32_t height);
// Resizes the grid: the cells both sizes share keep their column and row, new ones are
// 0; a width or height below 1 becomes 1, and the current size changes nothing. False,
// with nothing changed, when the size is beyond what a grid can hold.
bool Tilemap_Resize(LayerElement& tilemap, int32_t width, int32_t height);
