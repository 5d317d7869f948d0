// The asset tag registry's two tables (see tag_tables.h).
#include "runner/builtins/tag_tables.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kStartSlots = 8;

// The texts interned at run time: the tables own them until they are cleared.
std::vector<std::unique_ptr<char[]>>& OwnedTexts() {
  static auto* texts = new std::vector<std::unique_ptr<char[]>>;
  return *texts;
}

void DeleteList(uintptr_t*, uintptr_t* value) { delete reinterpret_cast<AssetTagList*>(*value); }

void MakeTables(TagTablesRecord& tables) {
  HashMap_Create(tables.strings, kStartSlots, HashKeyKind::Text);
  // A list that an insertion replaces is freed with the entry.
  HashMap_Create(tables.assetTags, kStartSlots, HashKeyKind::Int32, DeleteList);
}

}  // namespace

TagTablesRecord& TagTables() {
  static TagTablesRecord* tables = [] {
    auto* made = new TagTablesRecord;
    MakeTables(*made);
    return made;
  }();
  return *tables;
}

const char* TagTables_Find(const char* text) {
  const HashMapEntry* entry = HashMap_Find(TagTables().strings, reinterpret_cast<uintptr_t>(text));
  return entry ? reinterpret_cast<const char*>(entry->value) : nullptr;
}

const char* TagTables_InternBorrowed(const char* text) {
  if (const char* existing = TagTables_Find(text)) return existing;
  HashMap_Insert(TagTables().strings, reinterpret_cast<uintptr_t>(text), reinterpret_cast<uintptr_t>(text));
  return text;
}

const char* TagTables_InternCopy(const char* text) {
  if (const char* existing = TagTables_Find(text)) return existing;
  const size_t length = std::strlen(text);
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text, length + 1);
  const char* interned = copy.get();
  OwnedTexts().push_back(std::move(copy));
  HashMap_Insert(TagTables().strings, reinterpret_cast<uintptr_t>(interned), reinterpret_cast<uintptr_t>(interned));
  return interned;
}

AssetTagList* TagTables_FindList(uint32_t key) {
  const HashMapEntry* entry = HashMap_Find(TagTables().assetTags, key);
  return entry ? reinterpret_cast<AssetTagList*>(entry->value) : nullptr;
}

AssetTagList& TagTables_ListFor(uint32_t key) {
  if (AssetTagList* list = TagTables_FindList(key)) return *list;
  auto* list = new AssetTagList;
  HashMap_Insert(TagTables().assetTags, key, reinterpret_cast<uintptr_t>(list));
  return *list;
}

void TagTables_SetList(uint32_t key, AssetTagList list) {
  HashMap_Insert(TagTables().assetTags, key, reinterpret_cast<uintptr_t>(new AssetTagList(std::move(list))));
}

void TagManager_Clear() {
  TagTablesRecord& tables = TagTables();
  for (int32_t i = 0; i < tables.assetTags.capacity; ++i)
    if (tables.assetTags.entries[i].hash != 0) delete reinterpret_cast<AssetTagList*>(tables.assetTags.entries[i].value);
  HashMap_Destroy(tables.assetTags);
  HashMap_Destroy(tables.strings);
  // Back to 8 slots each: a new game's tables grow as the first did.
  MakeTables(tables);
  OwnedTexts().clear();
}
