// The asset tag registry's tables and operations (see tag_manager.h).
#include "runner/builtins/tag_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "runner/builtins/asset_types.h"
#include "runner/builtins/tag_tables.h"
#include "runner/value/script_table.h"

namespace {

bool Holds(const AssetTagList& list, const char* tag) {
  return std::find(list.tags.begin(), list.tags.end(), tag) != list.tags.end();
}

bool HoldsAny(const AssetTagList& list, const std::vector<const char*>& tags) {
  for (const char* tag : list.tags)
    if (std::find(tags.begin(), tags.end(), tag) != tags.end()) return true;
  return false;
}

// The interned copies of the known texts among the names (none interned here): the
// queries compare pointers from then on.
std::vector<const char*> KnownTags(const char** names, int32_t count) {
  std::vector<const char*> tags(names, names + std::max(count, 0));
  tags.resize(static_cast<size_t>(TagManager_InternTags(tags.data(), static_cast<int32_t>(tags.size()), false)));
  return tags;
}

// Calls fn(key, list) for every tagged asset, in slot order.
template <typename Fn>
void ForEachList(Fn&& fn) {
  const HashMap& map = TagTables().assetTags;
  for (int32_t i = 0; i < map.capacity; ++i) {
    const HashMapEntry& slot = map.entries[i];
    if (slot.hash != 0) fn(static_cast<uint32_t>(slot.key), *reinterpret_cast<const AssetTagList*>(slot.value));
  }
}

}  // namespace

int32_t TagManager_InternTags(const char** names, int32_t count, bool create) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = names[i];
    if (!name) continue;
    const char* interned = TagTables_Find(name);
    if (!interned) {
      if (!create || !*name) continue;
      interned = TagTables_InternCopy(name);
    }
    names[kept++] = interned;
  }
  return kept;
}

bool TagManager_AddAssetTags(int32_t index, int32_t type, const char** names, int32_t count) {
  if (index < 0) return false;
  AssetTagList& list = TagTables_ListFor(TagManager_AssetKey(index, type));
  std::vector<const char*> tags(names, names + std::max(count, 0));
  tags.resize(static_cast<size_t>(TagManager_InternTags(tags.data(), static_cast<int32_t>(tags.size()), true)));
  const size_t before = list.tags.size();
  // Room for every kept tag at once: an emptied list reuses its storage.
  if (list.tags.capacity() < before + tags.size()) list.tags.reserve(before + tags.size());
  for (const char* tag : tags)
    if (!Holds(list, tag)) list.tags.push_back(tag);
  return list.tags.size() > before;
}

bool TagManager_RemoveAssetTags(int32_t index, int32_t type, const char** names, int32_t count) {
  AssetTagList* list = index < 0 ? nullptr : TagTables_FindList(TagManager_AssetKey(index, type));
  if (!list) return false;
  bool removed = false;
  for (const char* tag : KnownTags(names, count)) {
    auto found = std::find(list->tags.begin(), list->tags.end(), tag);
    if (found == list->tags.end()) continue;
    // The list's order is not kept: the last tag fills the gap.
    *found = list->tags.back();
    list->tags.pop_back();
    removed = true;
  }
  return removed;
}

bool TagManager_ClearAssetTags(int32_t index, int32_t type) {
  AssetTagList* list = index < 0 ? nullptr : TagTables_FindList(TagManager_AssetKey(index, type));
  if (!list) return false;
  list->tags.clear();
  return true;
}

const AssetTagList* TagManager_GetAssetTags(int32_t index, int32_t type) {
  return index < 0 ? nullptr : TagTables_FindList(TagManager_AssetKey(index, type));
}

bool TagManager_AssetHasTags(int32_t index, int32_t type, const char** names, int32_t count, bool all) {
  const AssetTagList* list = TagManager_GetAssetTags(index, type);
  if (!list) return false;
  const std::vector<const char*> known = KnownTags(names, count);
  if (all && static_cast<int32_t>(known.size()) < count) return false;
  for (const char* tag : known) {
    const bool present = Holds(*list, tag);
    if (all && !present) return false;
    if (!all && present) return true;
  }
  return all;
}

std::vector<TaggedAsset> TagManager_GetAssetIdsWithTags(const char** names, int32_t count, int32_t type) {
  std::vector<TaggedAsset> ids;
  const std::vector<const char*> known = KnownTags(names, count);
  if (known.empty()) return ids;
  ids.reserve(256);
  ForEachList([&](uint32_t key, const AssetTagList& list) {
    const int32_t listType = static_cast<int32_t>(key >> 24);
    if ((type != -1 && listType != type) || !HoldsAny(list, known)) return;
    int32_t id = static_cast<int32_t>(key & 0xFFFFFF);
    if (listType == ASSET_TYPE_SCRIPT) {
      int32_t foundType = -1;
      id = Asset_FindByName(Script_GetName(id), &foundType);
    }
    ids.push_back({id, listType});
  });
  return ids;
}

std::vector<const char*> TagManager_GetAssetNamesWithTags(const char** names, int32_t count) {
  std::vector<const char*> found;
  const std::vector<const char*> known = KnownTags(names, count);
  if (known.empty()) return found;
  found.reserve(256);
  ForEachList([&](uint32_t key, const AssetTagList& list) {
    if (!HoldsAny(list, known)) return;
    const char* name = Asset_GetName(static_cast<int32_t>(key >> 24), static_cast<int32_t>(key & 0xFFFFFF));
    if (name) found.push_back(name);
  });
  return found;
}
