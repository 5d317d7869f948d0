// Asset names, asked of each asset registry by type.
#include "runner/value/asset_names.h"

#include "runner/audio/sound_table.h"
#include "runner/draw/shader_table.h"
#include "runner/effects/particle_system_table.h"
#include "runner/instance/object_table.h"
#include "runner/instance/path.h"
#include "runner/room/room.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/sequence/sequence_names.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font.h"
#include "runner/value/builtin_table.h"
#include "runner/value/script_table.h"

namespace {

// Asset type codes, as the resource builtins number them.
enum : int32_t {
  kObject = 0,
  kSprite,
  kSound,
  kRoom,
  kPath,
  kScript,
  kFont,
  kTimeline,
  kShader,
  kSequence,
  kAnimCurve,
  kParticleSystem,
  kNone,
  kTileset,
};

const char* ScriptOrBuiltinName(int32_t index) {
  if (index >= SCRIPT_INDEX_BASE) return Script_Exists(index) ? Script_GetName(index) : nullptr;
  return index < g_BuiltinCount ? g_BuiltinEntries[index].name : nullptr;
}

const char* ParticleSystemName(int32_t index) {
  const auto& table = ParticleSystemTable();
  if (static_cast<size_t>(index) >= table.size() || !table[static_cast<size_t>(index)].occupied) return nullptr;
  return table[static_cast<size_t>(index)].name.c_str();
}

}  // namespace

const char* Asset_GetName(int32_t type, int32_t index) {
  if (index < 0) return nullptr;
  switch (type) {
    case kObject: return Object_Exists(index) ? Object_GetName(index) : nullptr;
    case kSprite: return Sprite_Exists(index) ? Sprite_GetName(index) : nullptr;
    case kSound: return Sound_Exists(index) ? Sound_GetName(index) : nullptr;
    case kRoom: return Room_Exists(index) ? Room_GetName(index) : nullptr;
    case kPath: return Path_Exists(index) ? Path_GetName(index) : nullptr;
    case kScript: return ScriptOrBuiltinName(index);
    case kFont: return Font_Exists(index) ? Font_GetName(index) : nullptr;
    case kTimeline: return Timeline_Exists(index) ? Timeline_GetName(index) : nullptr;
    case kShader: return Shader_Exists(index) ? Shader_GetName(index) : nullptr;
    case kSequence: return Sequence_Exists(index) ? Sequence_GetName(index) : nullptr;
    case kAnimCurve: return AnimCurve_Exists(index) ? AnimCurve_GetName(index) : nullptr;
    case kParticleSystem: return ParticleSystemName(index);
    case kTileset: return Tileset_Exists(index) ? Tileset_GetName(index) : nullptr;
    default: return nullptr;
  }
}
