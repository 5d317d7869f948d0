// Sounds, as far as asset lookups need them: names and ids from the audio library.
// Playing them belongs to the audio engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

struct SoundRecord {
  std::string name;
};

AssetSlotTable<SoundRecord>& Sound_Table();
int32_t Sound_FindByName(const char* name);
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);
// The audio library's sound ids; empty when audio is off, and with a warning on the
// debug console when the library is not initialised.
void Sound_ListIds(std::vector<int32_t>& out);
// A sound under a name (game data, tests); its index.
int32_t Sound_Add(const char* name);
void Sounds_FreeAll();

// Whether audio is on, and whether the audio library has been initialised.
struct AudioState {
  bool enabled = true;
  bool initialised = false;
};
AudioState& Audio_State();
