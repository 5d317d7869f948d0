// Tile sets: the images tilemaps draw their tiles from, cut into a grid, with optional
// tile animation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

struct TexturePageEntry;

struct TilesetRecord {
  std::string name;
  const TexturePageEntry* pageEntry = nullptr;  // the image's place on a texture page, or null
  int32_t ownTexture = -1;                      // the texture index when it has no page entry
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t horizontalSeparator = 0, verticalSeparator = 0;
  int32_t borderX = 0, borderY = 0;
  int32_t columns = 0;
  int32_t tileCount = 0;
  int32_t framesPerTile = 1;
  int64_t frameLengthMicroseconds = 0;
  // tileCount runs of framesPerTile tile numbers: the frames of each tile's animation.
  std::vector<int32_t> frames;
  int32_t spriteIndex = -1;
};

AssetSlotTable<TilesetRecord>& Tileset_Table();
int32_t Tileset_GetCount();
TilesetRecord* Tileset_GetByIndex(int32_t index);
bool Tileset_Exists(int32_t index);
const char* Tileset_GetName(int32_t index);
int32_t Tileset_FindByName(const char* name);
void Tileset_ListIds(std::vector<int32_t>& out);
// The size of a tile set's image (0 when none).
int32_t Tileset_GetWidth(int32_t index);
int32_t Tileset_GetHeight(int32_t index);
// A tile set under a name (game data, tests); its record.
TilesetRecord* Tileset_Add(const char* name);
void Tilesets_FreeAll();
