// The sound table.
#include "runner/audio/sound_table.h"

#include <memory>

#include "runner/base/console.h"
#include "runner/value/asset_names.h"

AssetSlotTable<SoundRecord>& Sound_Table() {
  static auto* table = new AssetSlotTable<SoundRecord>;
  return *table;
}

AudioState& Audio_State() {
  static AudioState state;
  return state;
}

int32_t Sound_FindByName(const char* name) { return Sound_Table().FindByName(name); }
bool Sound_Exists(int32_t index) { return Sound_Table().Exists(index); }
const char* Sound_GetName(int32_t index) { return Sound_Table().NameOf(index); }

void Sound_ListIds(std::vector<int32_t>& out) {
  if (!Audio_State().enabled) return;
  if (!Audio_State().initialised) {
    DebugConsole_Printf("Warning: Prevented call into an uninitialised bkal from %s\n", "Audio_SoundList");
    return;
  }
  Sound_Table().ListIds(out);
}

int32_t Sound_Add(const char* name) {
  auto record = std::make_unique<SoundRecord>();
  record->name = name ? name : "";
  return Sound_Table().Add(std::move(record));
}

void Sounds_FreeAll() { Sound_Table().Clear(); }

namespace {

// References to sounds print the sound's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_SOUND, [](int32_t index) -> const char* { return Sound_Exists(index) ? Sound_GetName(index) : nullptr; });

}  // namespace
