// Texture groups: named sets of textures (and the sprites, fonts and tile sets drawn
// from them) that load and unload together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextureGroup {
  std::string name;
  bool inUse = true;
  bool loaded = false;   // every texture's data is in memory
  bool fetched = false;  // every texture is resident on the device
  std::vector<int32_t> textures;
  std::vector<int32_t> sprites;
  std::vector<int32_t> fonts;
  std::vector<int32_t> tilesets;
};

// The group whose name equals `name` without regard to case, null when none; its index
// goes to `outIndex` when given (-1 when none).
TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex);
// The group that lists the texture, null when none.
TextureGroup* TextureGroup_FindByTexture(int32_t textureIndex);
// Recomputes the group's loaded and fetched flags from its textures; nothing for -1.
void TextureGroup_RefreshState(int32_t groupIndex);
// The group table, groups in index order.
int32_t TextureGroup_Count();
TextureGroup* TextureGroup_Get(int32_t index);
// Adds a group (game data, tests); its index.
int32_t TextureGroup_Add(const char* name);
void TextureGroups_FreeAll();
