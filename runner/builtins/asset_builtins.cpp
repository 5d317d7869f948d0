// asset_get_index, asset_get_type and asset_get_ids: assets by name, by reference and
// by type.
#include "runner/builtins/asset_types.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// The reference test of these two builtins is weaker than Asset_FromRef's: any
// reference whose high word has bit 24 set.
bool IsAssetRef(const BkValue& value) { return (static_cast<uint32_t>(BkValue_RefType(value)) & ASSET_REF_BASE) != 0; }

}  // namespace

ZV_RESOURCE_BUILTIN(asset_get_index) {
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_REF) {
    // A reference gives its index as a plain number, not a reference.
    BkValue_AssignReal(result, IsAssetRef(a[0]) ? BkValue_RefIndex(a[0]) : -1);
    return;
  }
  Asset_GetRefByName(BkGS(a.data(), 0), result);
}

ZV_RESOURCE_BUILTIN(asset_get_type) {
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_REF) {
    BkValue_AssignReal(result, IsAssetRef(a[0]) ? (BkValue_RefType(a[0]) & 0xFF) : -1);
    return;
  }
  int32_t type = -1;
  const int32_t index = Asset_FindByName(BkGS(a.data(), 0), &type);
  BkValue_AssignReal(result, index < 0 ? -1 : type);
}

ZV_RESOURCE_BUILTIN(asset_get_ids) {
  FixedArguments<1> a(argc, args);
  const int32_t type = BkGI32(a.data(), 0);
  std::vector<int32_t> ids;
  Asset_ListIds(type, ids);
  Asset_MakeRefArray(result, type, ids);
}
