// Asset and tag arguments of the tag builtins.
#include "runner/builtins/asset_tag_args.h"

#include "runner/builtins/asset_types.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/asset_names.h"
#include "runner/value/shared_string.h"

bool Arg_GetTagList(BkValue* args, int position, const char* builtinName, std::vector<const char*>& names) {
  names.clear();
  const BkValue& tags = args[position];
  switch (BkValue_Kind(tags)) {
    case KIND_STRING: names.push_back(SharedString_Text(tags.str)); return true;
    case KIND_ARRAY: {
      if (!tags.arr) {
        DebugConsole_Printf("%s: array parameter %d invalid\n", builtinName, position + 1);
        return false;
      }
      // The list is as long as the array, so an empty array gives no list.
      if (tags.arr->length == 0) return false;
      for (int32_t i = 0; i < tags.arr->length; ++i) {
        const BkValue& element = tags.arr->elements[i];
        if (BkValue_Kind(element) == KIND_STRING) names.push_back(SharedString_Text(element.str));
      }
      return true;
    }
    default:
      DebugConsole_Printf("%s: parameter %d should be string or array of strings\n", builtinName, position + 1);
      return false;
  }
}

bool TagArgs_ResolveAsset(BkValue* args, int argc, int minArgs, int typePosition, const char* builtinName,
                          TagAsset& asset) {
  if (argc != minArgs && argc != minArgs + 1) {
    ShowRuntimeError("%s() - wrong number of arguments", builtinName);
    return false;
  }
  const BkValue& named = args[0];
  const uint32_t kind = BkValue_Kind(named);
  const bool typeGiven = argc > typePosition;
  if (kind != KIND_STRING && kind != KIND_REF && !typeGiven) {
    ShowRuntimeError("%s() - asset type argument is required for numeric asset indexes", builtinName);
    return false;
  }
  if (kind == KIND_STRING) {
    asset.index = Asset_FindByName(SharedString_Text(named.str), &asset.type);
  } else if (kind == KIND_REF) {
    asset.index = Asset_FromRef(named, &asset.type);
  } else {
    asset.index = BkGI32(args, 0);
    asset.type = BkGI32(args, typePosition);
    return true;
  }
  if (asset.index >= 0 && typeGiven) {
    const int32_t given = BkGI32(args, typePosition);
    if (given != asset.type) {
      const char* name = Asset_GetName(asset.type, asset.index);
      ShowRuntimeError("%s() - asset '%s' is a %s, but optional asset type argument specified a %s", builtinName,
                       name ? name : "<undefined>", AssetType_GetName(asset.type), AssetType_GetName(given));
      return false;
    }
  }
  return true;
}
