// Sequences and animation curves, as far as asset lookups need them: names and ids.
// Their tracks, keys and evaluation belong to the sequence code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

struct SequenceAssetRecord {
  std::string name;
};

int32_t Sequence_FindByName(const char* name);
bool Sequence_Exists(int32_t index);
const char* Sequence_GetName(int32_t index);
void Sequence_ListIds(std::vector<int32_t>& out);
// A sequence under a name (game data, tests); its index.
int32_t Sequence_AddNamed(const char* name);

int32_t AnimCurve_FindByName(const char* name);
bool AnimCurve_Exists(int32_t index);
const char* AnimCurve_GetName(int32_t index);
void AnimCurve_ListIds(std::vector<int32_t>& out);
// An animation curve under a name (game data, tests); its index.
int32_t AnimCurve_AddNamed(const char* name);

void SequenceNames_FreeAll();
