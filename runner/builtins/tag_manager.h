// The asset tag registry: string tags on assets, from the game data file's tag chunk and
// from the tag builtins.
//
// Tag names are interned: each distinct name is stored once and tags compare by the
// identity of that copy, so matching is exact and case-sensitive, and a name never
// interned matches nothing. Each tagged asset has one ordered list, keyed by
// (type << 24) | (index & 0xFFFFFF); a list is emptied, never removed.
#pragma once

#include <cstdint>
#include <vector>

struct AssetTagList {
  std::vector<const char*> tags;  // interned names, in the order they were added
};

inline uint32_t TagManager_AssetKey(int32_t index, int32_t type) {
  return (static_cast<uint32_t>(type) << 24) | (static_cast<uint32_t>(index) & 0xFFFFFF);
}

// Replaces the names by their interned copies in place, dropping names that are not
// interned, or (with `create`) interning new non-empty names; returns the number kept.
int32_t TagManager_InternTags(const char** names, int32_t count, bool create);
// Creates the asset's list when missing and appends the tags not yet on it (interning
// new names); true when the list grew; false for a negative index.
bool TagManager_AddAssetTags(int32_t index, int32_t type, const char** names, int32_t count);
// Removes each known tag's first entry, the last entry moving into its place; true when
// any was removed.
bool TagManager_RemoveAssetTags(int32_t index, int32_t type, const char** names, int32_t count);
// Empties the asset's list; false when it has none or the index is negative.
bool TagManager_ClearAssetTags(int32_t index, int32_t type);
// The asset's list, null when it has none.
const AssetTagList* TagManager_GetAssetTags(int32_t index, int32_t type);
// Whether the asset has every tag (`all`) or at least one of them.
bool TagManager_AssetHasTags(int32_t index, int32_t type, const char** names, int32_t count, bool all);
struct TaggedAsset {
  int32_t id;
  int32_t type;  // the asset type of its list
};
// The assets of `type` (-1: every type) whose list holds at least one of the tags, in
// the registry's table order. A script's id is what the asset lookup by name gives for
// the script's name.
std::vector<TaggedAsset> TagManager_GetAssetIdsWithTags(const char** names, int32_t count, int32_t type);
// The names of the assets whose list holds at least one of the tags (assets without a
// name are passed over), in table order.
std::vector<const char*> TagManager_GetAssetNamesWithTags(const char** names, int32_t count);
// Forgets every list and interned name (a new game, tests).
void TagManager_Clear();
