// The two tables behind the asset tag registry (tag_manager.h): the tag-string table
// (text key, the interned text as value) and the asset-tag map (asset key, an owned
// AssetTagList as value). Exposed to the registry's own files only.
#pragma once

#include <cstdint>

#include "runner/builtins/tag_manager.h"
#include "runner/value/hashmap.h"

struct TagTablesRecord {
  HashMap strings;    // HashKeyKind::Text
  HashMap assetTags;  // HashKeyKind::Int32
};
// The tables, made empty (8 slots each) on first use.
TagTablesRecord& TagTables();
// The interned entry whose text equals `text` byte for byte; null when none.
const char* TagTables_Find(const char* text);
// Interns a text that lives as long as the tables (one inside the loaded game data):
// the text itself becomes the entry unless an equal one exists; the entry either way.
const char* TagTables_InternBorrowed(const char* text);
// Interns a copy of `text` that the tables own; the copy.
const char* TagTables_InternCopy(const char* text);
// The asset's list; null when it has none.
AssetTagList* TagTables_FindList(uint32_t key);
// The asset's list, made empty when missing.
AssetTagList& TagTables_ListFor(uint32_t key);
// Replaces the asset's list (a later entry of a chunk for the same asset wins).
void TagTables_SetList(uint32_t key, AssetTagList list);
