// Texture slots and texture page entries.
//
// Drawing builtins hand scripts either a texture index or a texture page entry (the
// region of a texture page that one sprite frame, glyph or tile occupies). Both travel
// as pointer-sized numbers: values below the slot count are texture indices, larger
// values are page entries, whose signed 16-bit field names their texture.
#pragma once

#include <cstdint>

struct GpuTexture;

struct TextureRecord {
  GpuTexture* device = nullptr;  // the device texture, null until one is made
  bool externallyOwned = false;  // a texture the runner wraps but must not release
  int32_t groupIndex = -1;       // the texture group that lists it, -1 when none
};

struct TexturePageEntry {
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t textureIndex = -1;
};

// Number of texture slots: the bound for plain texture indices.
int32_t Texture_SlotCount();
// The texture record when the slot is in use, else null.
TextureRecord* Texture_GetIfValid(int32_t index);
// The texture record after asking the loader to make it resident (when `load`), null
// when the slot is not in use.
TextureRecord* Texture_GetForDraw(int32_t index, bool load);
// The device texture once resident, null when missing.
GpuTexture* Texture_GetGpuTexture(int32_t index);
// Adds a texture slot of width x height (a device texture not yet resident); its index.
int32_t Texture_Add(int32_t width, int32_t height, bool externallyOwned, int32_t groupIndex);
void Textures_FreeAll();

// A new page entry on a texture; the texture subsystem owns it until Textures_FreeAll.
TexturePageEntry* TexturePageEntry_Create(int16_t textureIndex);
// The page entry at an address handed out as a number, null when no live entry is there,
// so a made-up number never reads arbitrary memory.
const TexturePageEntry* TexturePageEntry_Find(intptr_t address);
// The texture index a texture argument value names: -1, 0 and values below the slot
// count are indices; larger values are page entries (-1 when none lives there).
int32_t TextureValue_GetIndex(intptr_t value);
