// The asset tag registry. Lists live in a map ordered by asset key, which is the
// registry's table order for the queries that walk it.
#include "runner/builtins/tag_manager.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "runner/builtins/asset_types.h"
#include "runner/builtins/asset_types.h"
#include "runner/value/script_table.h"

namespace {

// Set nodes never move, so the text of an interned name keeps its address.
std::unordered_set<std::string>& Interned() {
  static auto* names = new std::unordered_set<std::string>;
  return *names;
}

std::map<uint32_t, AssetTagList>& Lists() {
  static auto* lists = new std::map<uint32_t, AssetTagList>;
  return *lists;
}

AssetTagList* FindList(int32_t index, int32_t type) {
  auto found = Lists().find(TagManager_AssetKey(index, type));
  return found == Lists().end() ? nullptr : &found->second;
}

bool Holds(const AssetTagList& list, const char* tag) {
  return std::find(list.tags.begin(), list.tags.end(), tag) != list.tags.end();
}

bool HoldsAny(const AssetTagList& list, const std::vector<const char*>& tags) {
  for (const char* tag : tags)
    if (Holds(list, tag)) return true;
  return false;
}

// The known tags among the names (none interned here).
std::vector<const char*> KnownTags(const char** names, int32_t count) {
  std::vector<const char*> tags(names, names + std::max(count, 0));
  tags.resize(static_cast<size_t>(TagManager_InternTags(tags.data(), static_cast<int32_t>(tags.size()), false)));
  return tags;
}

}  // namespace

int32_t TagManager_InternTags(const char** names, int32_t count, bool create) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = names[i];
    if (!name) continue;
    auto found = Interned().find(name);
    if (found == Interned().end()) {
      if (!create || !*name) continue;
      found = Interned().insert(name).first;
    }
    names[kept++] = found->c_str();
  }
  return kept;
}

bool TagManager_AddAssetTags(int32_t index, int32_t type, const char** names, int32_t count) {
  if (index < 0) return false;
  AssetTagList& list = Lists()[TagManager_AssetKey(index, type)];
  std::vector<const char*> tags(names, names + std::max(count, 0));
  tags.resize(static_cast<size_t>(TagManager_InternTags(tags.data(), static_cast<int32_t>(tags.size()), true)));
  const size_t before = list.tags.size();
  if (list.tags.capacity() < before + tags.size()) list.tags.reserve(before + tags.size());
  for (const char* tag : tags)
    if (!Holds(list, tag)) list.tags.push_back(tag);
  return list.tags.size() > before;
}

bool TagManager_RemoveAssetTags(int32_t index, int32_t type, const char** names, int32_t count) {
  AssetTagList* list = index < 0 ? nullptr : FindList(index, type);
  if (!list) return false;
  bool removed = false;
  for (const char* tag : KnownTags(names, count)) {
    auto found = std::find(list->tags.begin(), list->tags.end(), tag);
    if (found == list->tags.end()) continue;
    *found = list->tags.back();
    list->tags.pop_back();
    removed = true;
  }
  return removed;
}

bool TagManager_ClearAssetTags(int32_t index, int32_t type) {
  AssetTagList* list = index < 0 ? nullptr : FindList(index, type);
  if (!list) return false;
  list->tags.clear();
  return true;
}

const AssetTagList* TagManager_GetAssetTags(int32_t index, int32_t type) {
  return index < 0 ? nullptr : FindList(index, type);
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
  for (const auto& [key, list] : Lists()) {
    const int32_t listType = static_cast<int32_t>(key >> 24);
    if (type != -1 && listType != type) continue;
    if (!HoldsAny(list, known)) continue;
    int32_t id = static_cast<int32_t>(key & 0xFFFFFF);
    if (listType == ASSET_TYPE_SCRIPT) {
      int32_t foundType = -1;
      id = Asset_FindByName(Script_GetName(id), &foundType);
    }
    ids.push_back({id, listType});
  }
  return ids;
}

std::vector<const char*> TagManager_GetAssetNamesWithTags(const char** names, int32_t count) {
  std::vector<const char*> found;
  const std::vector<const char*> known = KnownTags(names, count);
  if (known.empty()) return found;
  found.reserve(256);
  for (const auto& [key, list] : Lists()) {
    if (!HoldsAny(list, known)) continue;
    const char* name = Asset_GetName(static_cast<int32_t>(key >> 24), static_cast<int32_t>(key & 0xFFFFFF));
    if (name) found.push_back(name);
  }
  return found;
}

void TagManager_Clear() {
  Lists().clear();
  Interned().clear();
}
