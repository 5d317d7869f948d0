// Drawing tiles: the cells of a tilemap element, one tile of a tile set (draw_tile) and
// tile elements (a part of a sprite).
//
// A tile set whose image is a texture of its own, or an untrimmed region of a resident
// texture page, is drawn in batched mode: six vertices per cell written straight into the
// vertex batch, reserved many tiles at a time. A trimmed region (its transparent border
// cut away on the page) is drawn tile by tile through the page entry, which clips each
// tile to the part that is stored. A texture that is not resident draws nothing.
//
// Cell words are masked by the tilemap's own mask and the global tile mask: the index
// (0 the empty tile) picks a run of the tile set's frame table, the animation frame an
// entry of it (0 nothing drawn); mirror swaps the tile left to right, flip top to bottom,
// and rotate turns it a quarter clockwise after those.
#pragma once

#include <cstdint>

struct LayerElement;
struct RoomLayer;

// A tilemap element. With a layer it lies at the layer's offset plus its own position at
// the current drawing depth; without (draw_tilemap) at (x, y) and `depth`. Cells outside
// the culling rectangle (left, top, right, bottom) are skipped unless sprite culling is
// off.
void Tilemap_Draw(const float cullRect[4], const RoomLayer* layer, LayerElement& tilemap, float x, float y,
                  float depth);
// One tile word of a tile set at (x, y), in the current draw colour and alpha; `frame`
// is taken modulo the tile set's frames per tile. Nothing without a cull rectangle.
void Tile_Draw(const float* cullRect, int32_t tileset, uint32_t tileData, int32_t frame, float x, float y,
               float depth);
// A tile element: the part (xo, yo, width, height) of its sprite's first frame, scaled,
// when it is visible and its box meets the culling rectangle.
void TileElement_Draw(const float cullRect[4], const RoomLayer& layer, const LayerElement& tile);
