// Asset lookups by name, by reference and by type, across every asset registry.
#include <cstring>

#include "runner/audio/sound_table.h"
#include "runner/builtins/asset_types.h"
#include "runner/room/resource_args.h"
#include "runner/draw/shader_table.h"
#include "runner/effects/particle_system_table.h"
#include "runner/instance/object_table.h"
#include "runner/instance/path.h"
#include "runner/room/room.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/sequence/sequence_names.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/script_table.h"

namespace {

// The runner's own objects, which scripts never see in the object list.
constexpr const char kInternalObjectPrefix[] = "__BkInternalObject__";

int32_t FindBuiltin(const char* name) {
  // Names starting with two at signs are internal builtins, never assets.
  if (name[0] == '@' && name[1] == '@') return -1;
  for (int32_t i = 0; i < g_BuiltinCount; ++i)
    if (g_BuiltinEntries[i].name && std::strcmp(g_BuiltinEntries[i].name, name) == 0) return i;
  return -1;
}

// The stored index of the first particle system of that name; a negative stored index
// ends the search.
int32_t FindParticleSystem(const char* name) {
  for (const ParticleSystemEntry& entry : ParticleSystemTable())
    if (entry.occupied && entry.name == name) return entry.storedIndex < 0 ? -1 : entry.storedIndex;
  return -1;
}

}  // namespace

const char* AssetType_GetName(int32_t type) {
  static const char* const kNames[] = {
      "object",   "sprite",          "sound",           "room",    "path",    "script", "font", "timeline", "shader",
      "sequence", "animation curve", "particle system", "unknown", "tile set"};
  return type >= 0 && type <= ASSET_TYPE_TILESET ? kNames[type] : "unknown";
}

int32_t Asset_FindByName(const char* name, int32_t* outType) {
  if (!name) return -1;
  struct Finder {
    int32_t type;
    int32_t (*find)(const char*);
  };
  // The search order decides between assets of different types that share a name.
  static const Finder kOrder[] = {
      {ASSET_TYPE_OBJECT, Object_FindByName},
      {ASSET_TYPE_SPRITE, Sprite_FindByName},
      {ASSET_TYPE_SOUND, Sound_FindByName},
      {ASSET_TYPE_TILESET, Tileset_FindByName},
      {ASSET_TYPE_PATH, Path_FindByName},
      {ASSET_TYPE_FONT, Font_FindByName},
      {ASSET_TYPE_TIMELINE, Timeline_FindByName},
      {ASSET_TYPE_SCRIPT, Script_FindByName},
      {ASSET_TYPE_SCRIPT, FindBuiltin},
      {ASSET_TYPE_ROOM, Room_FindByName},
      {ASSET_TYPE_SHADER, Shader_FindByName},
      {ASSET_TYPE_SEQUENCE, Sequence_FindByName},
      {ASSET_TYPE_ANIMCURVE, AnimCurve_FindByName},
  };
  for (const Finder& finder : kOrder) {
    const int32_t index = finder.find(name);
    if (index >= 0) {
      *outType = finder.type;
      return index;
    }
  }
  const int32_t particleSystem = FindParticleSystem(name);
  if (particleSystem >= 0) *outType = ASSET_TYPE_PARTICLE_SYSTEM;
  return particleSystem;
}

int32_t Asset_FromRef(const BkValue& value, int32_t* outType) {
  if (BkValue_Kind(value) != KIND_REF) return -1;
  const int32_t high = BkValue_RefType(value);
  if (high < ASSET_REF_BASE || high > ASSET_REF_BASE + ASSET_TYPE_TILESET) return -1;
  *outType = high - ASSET_REF_BASE;
  return BkValue_RefIndex(value);
}

bool Asset_GetRefByName(const char* name, BkValue& result) {
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructReal(result, -1);
  int32_t type = -1;
  const int32_t index = Asset_FindByName(name, &type);
  if (index < 0) return false;
  // The payload: (asset type | 0x1000000) in the high word, the index in the low word.
  BkValue_ConstructRef(result, ASSET_REF_BASE + type, index);
  return true;
}

void Asset_ListIds(int32_t type, std::vector<int32_t>& out) {
  switch (type) {
    case ASSET_TYPE_OBJECT:
      for (int32_t i = 0; i < Object_TableSize(); ++i) {
        const ObjectRecord* object = Object_GetRecord(i);
        if (object && std::strncmp(object->name, kInternalObjectPrefix, sizeof kInternalObjectPrefix - 1) != 0)
          out.push_back(i);
      }
      break;
    case ASSET_TYPE_SPRITE: Sprite_ListIds(out); break;
    case ASSET_TYPE_SOUND: Sound_ListIds(out); break;
    case ASSET_TYPE_ROOM: Room_ListIds(out); break;
    case ASSET_TYPE_PATH: Path_ListIds(out); break;
    case ASSET_TYPE_SCRIPT:
      for (int32_t slot = 0; slot < Script_GetCount(); ++slot) out.push_back(SCRIPT_INDEX_BASE + slot);
      break;
    case ASSET_TYPE_FONT: Font_CollectIndices(out); break;
    case ASSET_TYPE_TIMELINE: Timeline_AppendIds(out); break;
    case ASSET_TYPE_SHADER: Shader_ListIds(out); break;
    case ASSET_TYPE_SEQUENCE: Sequence_ListIds(out); break;
    case ASSET_TYPE_ANIMCURVE: AnimCurve_ListIds(out); break;
    case ASSET_TYPE_PARTICLE_SYSTEM:
      for (const ParticleSystemEntry& entry : ParticleSystemTable())
        if (entry.occupied) out.push_back(entry.storedIndex);
      break;
    case ASSET_TYPE_TILESET: Tileset_ListIds(out); break;
    default: break;
  }
}

void Asset_MakeRefArray(BkValue& result, int32_t type, const std::vector<int32_t>& ids) {
  Result_SetEmptyArray(result);
  ValueArray_EnsureLength(result.arr, static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    BkValue* element = ValueArray_At(result.arr, static_cast<int32_t>(i));
    element->flags = 0;
    BkValue_ConstructRef(*element, ASSET_REF_BASE + type, ids[i]);
  }
}
