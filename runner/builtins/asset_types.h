// Asset types and the lookups the whole resource group shares: assets by name, by
// reference value, and all assets of a type.
//
// An asset reference is a value of the reference kind whose payload carries
// 0x1000000 + the type code in its high 32 bits and the asset index in its low 32 bits.
// Script indices are function indices (100000 + slot); a builtin found by name carries
// the script type and its builtin index.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/value/asset_names.h"
#include "runner/value/value.h"

// "object", "sprite", ... "tile set"; "unknown" for 12 and any other code.
const char* AssetType_GetName(int32_t type);
// The index of the first asset with that name, in the fixed search order (objects,
// sprites, sounds, tile sets, paths, fonts, timelines, scripts, builtins, rooms, shaders,
// sequences, animation curves, particle systems), its type in `outType`; -1 with the
// type unchanged when none.
int32_t Asset_FindByName(const char* name, int32_t* outType);
// The index of an asset reference (high word 0x1000000 to 0x100000D), its type in
// `outType`; -1 for any other value.
int32_t Asset_FromRef(const BkValue& value, int32_t* outType);
// Makes `result` (released first) the reference `Asset_FindByName` gives: true; the
// real -1 and false when no asset has that name.
bool Asset_GetRefByName(const char* name, BkValue& result);
// Appends the id of every existing asset of the type; nothing for type 12 or a code
// outside 0 to 13.
void Asset_ListIds(int32_t type, std::vector<int32_t>& out);
// Makes `result` (released first) a new array of references of the type, one per id.
void Asset_MakeRefArray(BkValue& result, int32_t type, const std::vector<int32_t>& ids);
