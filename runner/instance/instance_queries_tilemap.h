// Collision tests against tilemap layer elements (a tilemap handle's element id).
//
// Tile collisions need the tile sprite's mask pixels, which the sprite subsystem does not
// provide yet: until it does, every tilemap test answers "no hit". They live in one place
// so that the collision builtins and the placement commands already route tilemap
// handles here.
#pragma once

#include <cstdint>

class CObjInstance;
struct GeometryPoint;
struct TilesetRecord;

// Tile cell bits that turn a tile: mirrored left-right, flipped top-bottom, rotated.
constexpr uint32_t TILE_MIRROR_BIT = 1u << 28;
constexpr uint32_t TILE_FLIP_BIT = 1u << 29;
constexpr uint32_t TILE_ROTATE_BIT = 1u << 30;

// The corners of the tile at (row, column) in its tileset image, in the order top-left,
// top-right, bottom-right, bottom-left, then reordered by the cell's turn bits: mirror
// swaps left and right, flip swaps top and bottom, rotate moves each corner one place on.
void Tileset_TileSourceQuad(GeometryPoint out[4], int32_t row, int32_t column, int32_t tileWidth, int32_t tileHeight,
                            uint32_t tileFlags, const TilesetRecord& tileset);

bool Tilemap_CollisionRect(float x1, float y1, float x2, float y2, int32_t elementId, bool precise);
bool Tilemap_CollisionEllipse(float x1, float y1, float x2, float y2, int32_t elementId, bool precise);
bool Tilemap_CollisionLine(float x1, float y1, float x2, float y2, int32_t elementId, bool precise);
bool Tilemap_PointPlace(float x, float y, int32_t elementId);
// `self` moved to (x, y) against the tiles; its position and box are left as they were.
bool Tilemap_InstancePlace(CObjInstance* self, float x, float y, int32_t elementId, bool precise);
