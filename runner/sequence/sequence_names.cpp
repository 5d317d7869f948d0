// The sequence and animation curve name tables.
#include "runner/sequence/sequence_names.h"
#include "runner/value/asset_names.h"

#include <memory>

namespace {

AssetSlotTable<SequenceAssetRecord>& Sequences() {
  static auto* table = new AssetSlotTable<SequenceAssetRecord>;
  return *table;
}

AssetSlotTable<SequenceAssetRecord>& Curves() {
  static auto* table = new AssetSlotTable<SequenceAssetRecord>;
  return *table;
}

int32_t AddNamed(AssetSlotTable<SequenceAssetRecord>& table, const char* name) {
  auto record = std::make_unique<SequenceAssetRecord>();
  record->name = name ? name : "";
  return table.Add(std::move(record));
}

}  // namespace

int32_t Sequence_FindByName(const char* name) { return Sequences().FindByName(name); }
bool Sequence_Exists(int32_t index) { return Sequences().Exists(index); }
const char* Sequence_GetName(int32_t index) { return Sequences().NameOf(index); }
void Sequence_ListIds(std::vector<int32_t>& out) { Sequences().ListIds(out); }
int32_t Sequence_AddNamed(const char* name) { return AddNamed(Sequences(), name); }

int32_t AnimCurve_FindByName(const char* name) { return Curves().FindByName(name); }
bool AnimCurve_Exists(int32_t index) { return Curves().Exists(index); }
const char* AnimCurve_GetName(int32_t index) { return Curves().NameOf(index); }
void AnimCurve_ListIds(std::vector<int32_t>& out) { Curves().ListIds(out); }
int32_t AnimCurve_AddNamed(const char* name) { return AddNamed(Curves(), name); }

void SequenceNames_FreeAll() {
  Sequences().Clear();
  Curves().Clear();
}

namespace {

// References to sequences and animation curves print their names.
[[maybe_unused]] const bool g_SequenceNamesRegistered =
    AssetNames_Register(ASSET_TYPE_SEQUENCE, [](int32_t index) -> const char* { return Sequence_Exists(index) ? Sequence_GetName(index) : nullptr; });
[[maybe_unused]] const bool g_AnimCurveNamesRegistered =
    AssetNames_Register(ASSET_TYPE_ANIMCURVE, [](int32_t index) -> const char* { return AnimCurve_Exists(index) ? AnimCurve_GetName(index) : nullptr; });

}  // namespace
