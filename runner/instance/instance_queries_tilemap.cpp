// Tilemap collision tests: "no hit" until tile sprites carry collision masks.
#include "runner/instance/instance_queries_tilemap.h"

#include <utility>

#include "runner/instance/instance_queries.h"
#include "runner/room/tileset.h"

bool Tilemap_CollisionRect(float, float, float, float, int32_t, bool) { return false; }
bool Tilemap_CollisionEllipse(float, float, float, float, int32_t, bool) { return false; }
bool Tilemap_CollisionLine(float, float, float, float, int32_t, bool) { return false; }
bool Tilemap_PointPlace(float, float, int32_t) { return false; }
bool Tilemap_InstancePlace(CObjInstance*, float, float, int32_t, bool) { return false; }

void Tileset_TileSourceQuad(GeometryPoint out[4], int32_t row, int32_t column, int32_t tileWidth, int32_t tileHeight,
                            uint32_t tileFlags, const TilesetRecord& tileset) {
  const auto x = static_cast<float>(column * (tileWidth + tileset.horizontalSeparator));
  const auto y = static_cast<float>(row * (tileHeight + tileset.verticalSeparator));
  const auto w = static_cast<float>(tileWidth), h = static_cast<float>(tileHeight);
  out[0] = {x, y}, out[1] = {x + w, y}, out[2] = {x + w, y + h}, out[3] = {x, y + h};
  if (tileFlags & TILE_MIRROR_BIT) std::swap(out[0], out[1]), std::swap(out[3], out[2]);
  if (tileFlags & TILE_FLIP_BIT) std::swap(out[0], out[3]), std::swap(out[1], out[2]);
  if (tileFlags & TILE_ROTATE_BIT) {
    const GeometryPoint last = out[3];
    out[3] = out[2], out[2] = out[1], out[1] = out[0], out[0] = last;
  }
}
