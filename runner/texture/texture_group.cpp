// The texture group table (see texture_group.h).
#include "runner/texture/texture_group.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "runner/base/console.h"
#include "runner/data/game_data_reader.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_table.h"

namespace {

struct GroupTable {
  std::vector<std::unique_ptr<TextureGroup>> records;  // size: the capacity
  std::vector<int32_t> ids;                            // the id stack
  int32_t used = 0;
  int32_t loadedCount = 0;
};

GroupTable& Table() {
  static auto* table = new GroupTable;
  return *table;
}

TextureGroupAssetRelease g_AssetRelease = nullptr;

std::vector<int32_t> ReadIndexList(GameDataReader& in, uint32_t offset, const char* what) {
  std::vector<int32_t> out;
  const GameDataList list = in.List(offset, 4, what);
  out.reserve(list.Count());
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) out.push_back(static_cast<int32_t>(list.Word(i)));
  return out;
}

void Grow(GroupTable& table, int32_t by) {
  const int32_t capacity = static_cast<int32_t>(table.records.size());
  for (int32_t i = 0; i < by; ++i) {
    table.records.push_back(std::make_unique<TextureGroup>());
    table.ids.push_back(capacity + i);
  }
}

}  // namespace

bool TextureGroups_Load(const GameDataChunk& chunk) {
  TextureGroups_FreeAll();
  GameDataReader in(chunk, "TGIN");
  const GameDataRecord head = in.Record(chunk.offset, 4, "version");
  if (!in.Ok()) return false;
  if (head.U32(0) > 1) return in.Fail("version %u is newer than 1", head.U32(0));
  const GameDataList list = in.List(chunk.offset + 4, 4, "texture group");
  std::vector<std::unique_ptr<TextureGroup>> groups;
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) {
    in.SetRecord("texture group", i);
    const GameDataRecord r = in.Record(list.Word(i), 32, "texture group record");
    auto group = std::make_unique<TextureGroup>();
    group->name = r.Text(0, "");
    group->directory = r.Text(4, "");
    group->extension = r.Text(8, "");
    group->kind = r.U32(12);
    if (in.Ok() && group->kind != TEXTUREGROUP_KIND_DEFAULT && group->kind != TEXTUREGROUP_KIND_DYNAMIC)
      return in.Fail("kind %u is neither 0 (pages in the file) nor 1 (page files)", group->kind);
    group->textures = ReadIndexList(in, r.U32(16), "texture");
    group->sprites = ReadIndexList(in, r.U32(20), "sprite");
    group->fonts = ReadIndexList(in, r.U32(24), "font");
    group->tilesets = ReadIndexList(in, r.U32(28), "tileset");
    group->inUse = true;
    group->loaded = group->kind == TEXTUREGROUP_KIND_DEFAULT;
    groups.push_back(std::move(group));
  }
  if (!in.Ok()) return false;
  GroupTable& table = Table();
  table.records = std::move(groups);
  table.used = table.loadedCount = static_cast<int32_t>(table.records.size());
  table.ids.clear();
  for (int32_t i = 0; i < table.used; ++i) table.ids.push_back(i);
  return true;
}

void TextureGroups_RemapTextures(const std::vector<int32_t>& pageSlots) {
  for (auto& group : Table().records)
    for (int32_t& texture : group->textures)
      if (texture >= 0 && static_cast<size_t>(texture) < pageSlots.size())
        texture = pageSlots[static_cast<size_t>(texture)];
}

void TextureGroups_MarkInternal() {
  GroupTable& table = Table();
  for (size_t i = 0; i < table.records.size(); ++i) {
    TextureGroup& group = *table.records[i];
    if (!group.inUse) continue;
    const bool internal = group.name.compare(0, 6, "__Bk__") == 0;
    for (int32_t texture : group.textures)
      if (TextureSlot* slot = Texture_GetIfValid(texture)) {
        slot->group = static_cast<int32_t>(i);
        if (internal) slot->internalGroup = 1;
      }
  }
}

TextureGroup* TextureGroup_Get(int32_t index) {
  GroupTable& table = Table();
  if (index < 0 || index >= static_cast<int32_t>(table.records.size())) return nullptr;
  TextureGroup* group = table.records[static_cast<size_t>(index)].get();
  return group->inUse ? group : nullptr;
}

int32_t TextureGroup_Count() { return static_cast<int32_t>(Table().records.size()); }
int32_t TextureGroups_LoadedCount() { return Table().loadedCount; }

TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex) {
  if (outIndex) *outIndex = -1;
  if (!name) return nullptr;
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    TextureGroup* group = TextureGroup_Get(i);
    if (group && strcasecmp(group->name.c_str(), name) == 0) {
      if (outIndex) *outIndex = i;
      return group;
    }
  }
  return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t texture) {
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    TextureGroup* group = TextureGroup_Get(i);
    if (group && std::find(group->textures.begin(), group->textures.end(), texture) != group->textures.end())
      return group;
  }
  return nullptr;
}

void TextureGroup_RefreshState(int32_t index) {
  TextureGroup* group = TextureGroup_Get(index);
  if (!group) return;
  group->loaded = group->fetched = true;
  group->failed = false;
  for (int32_t texture : group->textures) {
    const TextureSlot* slot = Texture_GetIfValid(texture);
    if (!slot) {
      group->loaded = group->fetched = false;
      return;
    }
    if (slot->loadFailed) group->failed = true;
    if (!slot->device || slot->borrowed) {
      group->loaded = group->fetched = false;
      return;
    }
    if (!GpuTexture_IsReady(slot->device)) group->fetched = false;
  }
}

TextureGroup* TextureGroup_AddRecord(int32_t* outId) {
  GroupTable& table = Table();
  if (table.used >= static_cast<int32_t>(table.records.size())) Grow(table, 5);
  const int32_t id = table.ids[static_cast<size_t>(table.used)];
  TextureGroup& group = *table.records[static_cast<size_t>(id)];
  if (group.inUse) DebugConsole_Printf("Trying to reuse texture group ID %d which is still in use!\n", id);
  ++table.used;
  group = TextureGroup{};
  group.inUse = true;
  if (outId) *outId = id;
  return &group;
}

int32_t TextureGroup_Add(const char* name) {
  int32_t id = -1;
  TextureGroup* group = TextureGroup_AddRecord(&id);
  group->name = name ? name : "";
  group->loaded = true;
  return id;
}

bool TextureGroup_Delete(int32_t index) {
  TextureGroup* group = TextureGroup_Get(index);
  if (!group || group->kind != TEXTUREGROUP_KIND_ADDED) return false;
  TextureLoadManager& loader = TextureLoadManager_Global();
  loader.CancelGroupRequests(index, true);
  Batch_Flush();
  for (int32_t texture : group->textures) {
    TextureSlot* slot = Texture_GetIfValid(texture);
    if (!slot) continue;
    Texture_Unload(texture);
    // The id goes back to the stack and the next group added takes it: a page left
    // pointing at it would load from that group's files.
    if (slot->group == index) slot->group = -1;
  }
  // Dropping the references releases buffers no one else holds.
  group->pageBuffers.clear();
  group->pageFiles.clear();
  TextureGroup_RefreshState(index);
  std::lock_guard<std::recursive_mutex> lock(loader.Lock());
  if (g_AssetRelease) g_AssetRelease(*group);
  GroupTable& table = Table();
  --table.used;
  table.ids[static_cast<size_t>(table.used)] = index;
  *group = TextureGroup{};
  return true;
}

void TextureGroup_SetAssetRelease(TextureGroupAssetRelease release) { g_AssetRelease = release; }

void TextureGroups_FreeAll() { Table() = GroupTable{}; }
