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
  // Where the image's page entry lies in the game data file (0 = none), for the texture
  // table to resolve once it reads the file's page entries.
  uint32_t pageEntryFileOffset = 0;
  // Two flags the file carries for the editor (no operation reads them), and whether a
  // texture made from a run-time image is made resident at once.
  bool flagA = false, flagB = false, preload = false;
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
// Empties the table and forgets the tile sets as loaded.
void Tilesets_FreeAll();

// The tile sets as the game data file gave them: a copy of each is kept, so that the
// table can be put back after tile sets added at run time (a texture group's) go.
// Records the table as it is now as the loaded state.
void Tileset_MarkLoaded();
// The number of slots the game data file gave.
int32_t Tileset_GetLoadedCount();
// Puts the loaded tile set of `index` back into its slot (an empty slot when the file had
// none there); false for an index at or above the loaded count.
bool Tileset_RestoreLoaded(int32_t index);
// Deletes the tile set; its slot stays empty. False for a bad or empty index.
bool Tileset_Delete(int32_t index);

// Reads the "BGND" chunk into an emptied table, in slot order. A corrupt record reports
// through GameData_Fail, leaves the table empty and gives false.
struct GameDataChunk;
bool Tileset_LoadChunk(const GameDataChunk& chunk);
