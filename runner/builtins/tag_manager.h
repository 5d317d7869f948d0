// The asset tag registry: string tags on assets, from the game data file's "TAGS" chunk
// and from the tag builtins.
//
// Two tables. The tag-string table interns every distinct tag text once: a tag from the
// game data is the text inside the loaded file, one added at run time a copy the
// registry owns. Tags compare by that interned pointer, so matching is exact and
// case-sensitive, and a text never interned matches nothing. The asset-tag map holds
// each tagged asset's list under its key (type << 24 | index & 0xFFFFFF); a list is
// emptied, never removed, and keeps its storage for the next additions.
//
// Both tables are the runner's Robin Hood hash map (runner/value/hashmap.h): 8 slots to
// start, doubling at 60 % load (40 % once a probe longer than 16 was seen). The queries
// that search by tag walk the asset map's slots in slot order, which is the order of
// their results: their cost follows the number of tagged assets, not of all assets.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/data/game_data_view.h"

struct AssetTagList {
  std::vector<const char*> tags;  // interned texts, in the order they were added; none twice
};

inline uint32_t TagManager_AssetKey(int32_t index, int32_t type) {
  return (static_cast<uint32_t>(type) << 24) | (static_cast<uint32_t>(index) & 0xFFFFFF);
}

// The only chunk version this runner reads.
constexpr int32_t TAGS_VERSION = 1;

// Replaces both tables by the chunk's (layout: tags_chunk.h of the data builder). A
// version other than TAGS_VERSION writes "unknown TAGS_VERSION:<v> expected:1" to the
// debug console and leaves both tables empty; the game goes on (true). A corrupt chunk
// is reported in the loader's format and answers false, the tables left empty.
bool TagManager_LoadChunk(const GameDataChunk& chunk);
// Replaces the texts by their interned copies in place, dropping texts that are not
// interned, or (with `create`) interning new non-empty ones; returns the number kept.
int32_t TagManager_InternTags(const char** names, int32_t count, bool create);
// Creates the asset's list when missing and appends the tags not yet on it (interning
// new texts); true when the list grew; false for a negative index.
bool TagManager_AddAssetTags(int32_t index, int32_t type, const char** names, int32_t count);
// Removes each known tag, the last entry moving into its place; true when any was
// removed; false for a negative index or an asset without a list.
bool TagManager_RemoveAssetTags(int32_t index, int32_t type, const char** names, int32_t count);
// Empties the asset's list (its storage stays); false when it has none or the index is
// negative.
bool TagManager_ClearAssetTags(int32_t index, int32_t type);
// The asset's list, null when it has none.
const AssetTagList* TagManager_GetAssetTags(int32_t index, int32_t type);
// Whether the asset has every tag (`all`; a text never interned fails it) or at least
// one of them. An asset without a list has neither; with no known tag the answer is `all`.
bool TagManager_AssetHasTags(int32_t index, int32_t type, const char** names, int32_t count, bool all);
struct TaggedAsset {
  int32_t id;
  int32_t type;  // the asset type of its list
};
// The assets of `type` (-1: every type) whose list holds at least one of the tags, in
// the asset map's slot order. A script's id is what the asset lookup by name gives for
// the script's name.
std::vector<TaggedAsset> TagManager_GetAssetIdsWithTags(const char** names, int32_t count, int32_t type);
// The names of the assets whose list holds at least one of the tags (assets without a
// name are passed over), in slot order.
std::vector<const char*> TagManager_GetAssetNamesWithTags(const char** names, int32_t count);
// Forgets every list and interned text: empty tables, as a game without a "TAGS" chunk
// has (a new game, the game data released).
void TagManager_Clear();
