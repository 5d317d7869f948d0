// The asset tag builtins: tags on one asset, and assets by tag.
#include <cstddef>

#include "runner/builtins/asset_tag_args.h"
#include "runner/builtins/asset_types.h"
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/builtins/tag_manager.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

using TagOperation = bool (*)(int32_t index, int32_t type, const char** names, int32_t count);

// The shape of the four builtins that take (asset, tags [, type]) and answer true or false.
void TagBuiltin(BkValue& result, int argc, BkValue* args, const char* name, TagOperation operation) {
  BkValue_AssignReal(result, 0);
  TagAsset asset;
  if (!TagArgs_ResolveAsset(args, argc, 2, 2, name, asset)) return;
  std::vector<const char*> tags;
  if (!Arg_GetTagList(args, 1, name, tags)) return;
  const bool done = operation(asset.index, asset.type, tags.data(), static_cast<int32_t>(tags.size()));
  BkValue_AssignReal(result, done ? 1 : 0);
}

bool HasAllTags(int32_t index, int32_t type, const char** names, int32_t count) {
  return TagManager_AssetHasTags(index, type, names, count, true);
}
bool HasAnyTag(int32_t index, int32_t type, const char** names, int32_t count) {
  return TagManager_AssetHasTags(index, type, names, count, false);
}

}  // namespace

ZV_RESOURCE_BUILTIN(asset_add_tags) { TagBuiltin(result, argc, args, "asset_add_tags", TagManager_AddAssetTags); }
ZV_RESOURCE_BUILTIN(asset_remove_tags) {
  TagBuiltin(result, argc, args, "asset_remove_tags", TagManager_RemoveAssetTags);
}
ZV_RESOURCE_BUILTIN(asset_has_tags) { TagBuiltin(result, argc, args, "asset_has_tags", HasAllTags); }
ZV_RESOURCE_BUILTIN(asset_has_any_tag) { TagBuiltin(result, argc, args, "asset_has_any_tag", HasAnyTag); }

ZV_RESOURCE_BUILTIN(asset_get_tags) {
  Result_SetEmptyArray(result);
  TagAsset asset;
  if (!TagArgs_ResolveAsset(args, argc, 1, 1, "asset_get_tags", asset)) return;
  const AssetTagList* list = TagManager_GetAssetTags(asset.index, asset.type);
  if (list) Result_SetStringArray(result, list->tags);
}

ZV_RESOURCE_BUILTIN(asset_clear_tags) {
  BkValue_AssignReal(result, 0);
  TagAsset asset;
  if (!TagArgs_ResolveAsset(args, argc, 1, 1, "asset_clear_tags", asset)) return;
  BkValue_AssignReal(result, TagManager_ClearAssetTags(asset.index, asset.type) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(tag_get_asset_ids) {
  Result_SetEmptyArray(result);
  if (argc != 2) {
    ShowRuntimeError("tag_get_asset_ids() - wrong number of arguments");
    return;
  }
  std::vector<const char*> tags;
  if (!Arg_GetTagList(args, 0, "tag_get_asset_ids", tags)) return;
  const int32_t type = BkGI32(args, 1);
  const std::vector<TaggedAsset> found =
      TagManager_GetAssetIdsWithTags(tags.data(), static_cast<int32_t>(tags.size()), type);
  ValueArray_EnsureLength(result.arr, static_cast<int32_t>(found.size()));
  for (size_t i = 0; i < found.size(); ++i) {
    BkValue* element = ValueArray_At(result.arr, static_cast<int32_t>(i));
    element->flags = 0;
    // Across every type (-1) each reference carries its asset's own type, so it stays a
    // valid reference.
    BkValue_ConstructRef(*element, ASSET_REF_BASE + (type == -1 ? found[i].type : type), found[i].id);
  }
}

ZV_RESOURCE_BUILTIN(tag_get_assets) {
  Result_SetEmptyArray(result);
  if (argc != 1) {
    ShowRuntimeError("tag_get_assets() - wrong number of arguments");
    return;
  }
  std::vector<const char*> tags;
  if (!Arg_GetTagList(args, 0, "tag_get_assets", tags)) return;
  Result_SetStringArray(result, TagManager_GetAssetNamesWithTags(tags.data(), static_cast<int32_t>(tags.size())));
}
