// The shader table, as far as asset lookups need it: shaders by index and by name.
// Compiling and binding shaders belongs to the graphics code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

struct ShaderRecord {
  std::string name;
};

AssetSlotTable<ShaderRecord>& Shader_Table();
int32_t Shader_FindByName(const char* name);
bool Shader_Exists(int32_t index);
const char* Shader_GetName(int32_t index);
// Occupied shader slots, ascending.
void Shader_ListIds(std::vector<int32_t>& out);
// A shader under a name (game data, tests); its index.
int32_t Shader_Add(const char* name);
void Shaders_FreeAll();
