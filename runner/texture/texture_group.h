// Texture groups: named sets of texture pages (and the sprites, fonts and tilesets drawn
// from them) that load and unload together. Groups of the game data come from "TGIN";
// scripts add groups of page files or buffers at run time.
//
// Ids are handed out from an id stack: the entries from the used count up to the
// capacity hold the free ids, so a deleted group's id is the next one taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/data/game_data_view.h"

enum TextureGroupKind : uint32_t {
  TEXTUREGROUP_KIND_DEFAULT = 0,  // pages inside the game data file
  TEXTUREGROUP_KIND_DYNAMIC = 1,  // pages in separate files, read when needed
  TEXTUREGROUP_KIND_ADDED = 3,    // added at run time from files or buffers
};

using TexturePageBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct TextureGroup {
  std::string name;                        // compared without regard to case
  std::string directory;                   // of a game data group's page files
  std::vector<std::string> pageFiles;      // an added group's page paths ("" for a buffer page)
  std::vector<TexturePageBytes> pageBuffers;  // an added group's buffer pages (null for a file page)
  std::string extension;                   // appended to dynamic page file names
  uint32_t kind = TEXTUREGROUP_KIND_DEFAULT;
  bool inUse = false;
  bool loaded = false;   // every texture has its own device texture
  bool fetched = false;  // and every one of them is ready on the device
  bool failed = false;   // loading some texture failed
  std::vector<int32_t> textures;
  std::vector<int32_t> sprites;
  std::vector<int32_t> fonts;
  std::vector<int32_t> tilesets;
};

// Reads the game data's group list; false (reported) for a refused version or a record
// outside the file.
bool TextureGroups_Load(const GameDataChunk& chunk);
// Replaces each texture-list entry below the page count by that page's slot.
void TextureGroups_RemapTextures(const std::vector<int32_t>& pageSlots);
// Gives every listed texture its group and the internal flag of "__Bk__" groups.
void TextureGroups_MarkInternal();

TextureGroup* TextureGroup_Get(int32_t index);  // null for a bad index or a free record
// The capacity of the table (every id below it may be in use).
int32_t TextureGroup_Count();
int32_t TextureGroups_LoadedCount();  // groups that came from the game data
TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex);
TextureGroup* TextureGroup_FindByTexture(int32_t texture);
void TextureGroup_RefreshState(int32_t index);
// A new, cleared record in use; its id in *outId.
TextureGroup* TextureGroup_AddRecord(int32_t* outId);
// A Default group of that name (tests and the asset builtins' fixtures); its id.
int32_t TextureGroup_Add(const char* name);
// Deletes a group added at run time: its requests are cancelled, its pages unloaded and
// left in no group, its buffers and paths dropped, its sprites, fonts and tile sets
// handed to the asset release, and its id freed for the next group added. False (nothing
// changed) for any other kind, a free record or a bad index.
bool TextureGroup_Delete(int32_t index);
// What a deleted group's sprites, fonts and tilesets go back to: lent by the layers that
// own those assets (null: nothing to restore).
using TextureGroupAssetRelease = void (*)(const TextureGroup& group);
void TextureGroup_SetAssetRelease(TextureGroupAssetRelease release);
void TextureGroups_FreeAll();
