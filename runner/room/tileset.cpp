// The tile set table.
#include "runner/room/tileset.h"
#include "runner/value/asset_names.h"

#include <memory>

namespace {

// A copy of each tile set as loaded, by slot (null for an empty slot). Copies rather
// than the table's own records: a loaded tile set deleted by a script must still come
// back whole when its slot is restored.
std::vector<std::unique_ptr<TilesetRecord>>& LoadedTilesets() {
  static auto* loaded = new std::vector<std::unique_ptr<TilesetRecord>>;
  return *loaded;
}

}  // namespace

AssetSlotTable<TilesetRecord>& Tileset_Table() {
  static auto* table = new AssetSlotTable<TilesetRecord>;
  return *table;
}

int32_t Tileset_GetCount() { return Tileset_Table().SlotCount(); }
TilesetRecord* Tileset_GetByIndex(int32_t index) { return Tileset_Table().Get(index); }
bool Tileset_Exists(int32_t index) { return Tileset_Table().Exists(index); }
const char* Tileset_GetName(int32_t index) { return Tileset_Table().NameOf(index); }
int32_t Tileset_FindByName(const char* name) { return Tileset_Table().FindByName(name); }
void Tileset_ListIds(std::vector<int32_t>& out) { Tileset_Table().ListIds(out); }

int32_t Tileset_GetWidth(int32_t index) {
  const TilesetRecord* record = Tileset_GetByIndex(index);
  return record ? record->imageWidth : 0;
}

int32_t Tileset_GetHeight(int32_t index) {
  const TilesetRecord* record = Tileset_GetByIndex(index);
  return record ? record->imageHeight : 0;
}

TilesetRecord* Tileset_Add(const char* name) {
  auto record = std::make_unique<TilesetRecord>();
  record->name = name ? name : "";
  return Tileset_GetByIndex(Tileset_Table().Add(std::move(record)));
}

void Tilesets_FreeAll() {
  Tileset_Table().Clear();
  LoadedTilesets().clear();
}

void Tileset_MarkLoaded() {
  std::vector<std::unique_ptr<TilesetRecord>>& loaded = LoadedTilesets();
  loaded.clear();
  for (int32_t i = 0; i < Tileset_GetCount(); ++i) {
    const TilesetRecord* record = Tileset_GetByIndex(i);
    loaded.push_back(record ? std::make_unique<TilesetRecord>(*record) : nullptr);
  }
}

int32_t Tileset_GetLoadedCount() { return static_cast<int32_t>(LoadedTilesets().size()); }

bool Tileset_RestoreLoaded(int32_t index) {
  if (index < 0 || index >= Tileset_GetLoadedCount()) return false;
  AssetSlotTable<TilesetRecord>& table = Tileset_Table();
  while (table.SlotCount() <= index) table.Add(nullptr);
  const std::unique_ptr<TilesetRecord>& loaded = LoadedTilesets()[static_cast<size_t>(index)];
  if (loaded)
    table.Replace(index, std::make_unique<TilesetRecord>(*loaded));
  else
    table.Remove(index);
  return true;
}

bool Tileset_Delete(int32_t index) { return Tileset_Table().Remove(index); }

namespace {

// References to tile sets print the tile set's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_TILESET, [](int32_t index) -> const char* { return Tileset_Exists(index) ? Tileset_GetName(index) : nullptr; });

}  // namespace
