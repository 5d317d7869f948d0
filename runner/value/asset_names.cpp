// Asset names, asked of the lookup each asset registry registered for its type.
#include "runner/value/asset_names.h"

#include "runner/value/builtin_table.h"
#include "runner/value/script_table.h"

namespace {

constexpr int32_t kAssetTypeCount = ASSET_TYPE_TILESET + 1;

// Constant-initialised, so registries may register during static initialisation.
constinit AssetNameLookup g_Lookups[kAssetTypeCount] = {};

const char* ScriptOrBuiltinName(int32_t index) {
  if (index >= SCRIPT_INDEX_BASE) return Script_Exists(index) ? Script_GetName(index) : nullptr;
  return index < g_BuiltinCount ? g_BuiltinEntries[index].name : nullptr;
}

// Types a registry may name: inside the table, and neither scripts nor "no asset".
bool IsRegistryType(int32_t type) {
  return type >= 0 && type < kAssetTypeCount && type != ASSET_TYPE_SCRIPT && type != ASSET_TYPE_NONE;
}

}  // namespace

bool AssetNames_Register(int32_t type, AssetNameLookup lookup) {
  if (IsRegistryType(type)) g_Lookups[type] = lookup;
  return true;
}

AssetNameLookup AssetNames_Lookup(int32_t type) { return IsRegistryType(type) ? g_Lookups[type] : nullptr; }

const char* Asset_GetName(int32_t type, int32_t index) {
  if (index < 0 || type < 0 || type >= kAssetTypeCount) return nullptr;
  if (type == ASSET_TYPE_SCRIPT) return ScriptOrBuiltinName(index);
  const AssetNameLookup lookup = AssetNames_Lookup(type);
  return lookup ? lookup(index) : nullptr;
}
