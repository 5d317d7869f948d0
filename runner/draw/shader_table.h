// The shader table: one record per shader asset of the game data, by index and by name.
//
// A record points at its two stage blobs inside the loaded game data file (which stays
// in memory for the run) or, when the asset carries only one entry, at the text of the
// error that stopped its build. Building it (shader_build.h) makes a device program and
// resolves the handles of the built-in uniforms the runner feeds before drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

// The built-in values a shader may declare, each -1 when it does not.
struct ShaderBuiltinHandles {
  int32_t baseTexture = -1;  // the register (stage) of "zv_BaseTexture"
  int32_t matrices = -1;
  int32_t lightDirections = -1;
  int32_t lightPositionsRanges = -1;
  int32_t lightColours = -1;
  int32_t ambientColour = -1;
  int32_t lightingEnabled = -1;
  int32_t vertexFogEnabled = -1;
  int32_t pixelFogEnabled = -1;
  int32_t fogStart = -1;
  int32_t reciprocalFogRange = -1;
  int32_t fogColour = -1;
  int32_t alphaTestEnabled = -1;
  int32_t alphaReference = -1;
};

// One stage entry: a blob, or (when only one entry is present) the build error text.
struct ShaderEntry {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  bool Present() const { return bytes != nullptr; }
};

struct ShaderRecord {
  std::string name;
  int32_t languageKind = 0;  // kind 1 keeps its square matrices transposed
  ShaderEntry vertex, pixel;
  bool hasError = false;
  std::string errorText;
  int32_t errorStage = 0;  // 0 vertex, 1 pixel
  int32_t program = -1;    // index into the program table; -1 none
  ShaderBuiltinHandles handles;
};

AssetSlotTable<ShaderRecord>& Shader_Table();
int32_t Shader_FindByName(const char* name);
bool Shader_Exists(int32_t index);
const char* Shader_GetName(int32_t index);
// The record of a shader index, or null.
ShaderRecord* Shader_GetByIndex(int32_t index);
// Occupied shader slots, ascending.
void Shader_ListIds(std::vector<int32_t>& out);
// A shader under a name with no stages (tests of asset lookups); its index.
int32_t Shader_Add(const char* name);
// Takes a record into the table; its index.
int32_t Shader_AddRecord(std::unique_ptr<ShaderRecord> record);
// Empties the table, the programs and the current shader.
void Shaders_FreeAll();
