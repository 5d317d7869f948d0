// The language table (see language_table.h).
#include "runner/room/language_table.h"

#include <vector>

#include "runner/data/game_data_reader.h"

namespace {

struct LanguageRecord {
  const char* names[2] = {nullptr, nullptr};
  std::vector<const char*> texts;  // one per entry, in key order
};

struct LanguageTable {
  std::vector<const char*> keys;
  std::vector<LanguageRecord> languages;
  int32_t current = -1;
};

LanguageTable& Table() {
  static auto* table = new LanguageTable;
  return *table;
}

constexpr uint32_t kCountsBytes = 12;  // unread word, L, E

}  // namespace

bool Language_LoadChunk(const GameDataChunk& chunk) {
  Language_Free();
  GameDataReader in(chunk, "LANG");
  const GameDataRecord counts = in.Record(chunk.offset, kCountsBytes, "counts");
  const int32_t languageCount = counts.I32(4);
  const int32_t entryCount = counts.I32(8);
  if (!in.Ok()) return false;
  if (languageCount <= 0 || entryCount <= 0) return true;
  const uint32_t entries = static_cast<uint32_t>(entryCount);
  // The keys, then the language records: each record is a list of 2 + E texts.
  const GameDataList keys = in.Items(uint64_t{chunk.offset} + kCountsBytes, entries, 4, "key");
  const GameDataList records =
      in.Items(keys.End(), static_cast<uint32_t>(languageCount), (entries + 2) * 4, "language record");
  if (!in.Ok()) return false;
  LanguageTable loaded;
  loaded.keys.reserve(entries);
  for (uint32_t e = 0; e < entries && in.Ok(); ++e) loaded.keys.push_back(keys.Item(e).Text(0, nullptr));
  loaded.languages.resize(records.Count());
  for (uint32_t l = 0; l < records.Count() && in.Ok(); ++l) {
    in.SetRecord("language", l);
    const GameDataRecord record = records.Item(l);
    LanguageRecord& language = loaded.languages[l];
    language.names[0] = record.Text(0, nullptr);
    language.names[1] = record.Text(4, nullptr);
    language.texts.reserve(entries);
    for (uint32_t e = 0; e < entries && in.Ok(); ++e) language.texts.push_back(record.Text(8 + 4 * e, nullptr));
  }
  if (!in.Ok()) return false;
  loaded.current = 0;
  Table() = std::move(loaded);
  return true;
}

void Language_Free() { Table() = LanguageTable{}; }

int32_t Language_Count() { return static_cast<int32_t>(Table().languages.size()); }
int32_t Language_EntryCount() { return static_cast<int32_t>(Table().keys.size()); }
int32_t Language_Current() { return Table().current; }

const char* Language_GetKey(int32_t entry) {
  if (entry < 0 || entry >= Language_EntryCount()) return nullptr;
  return Table().keys[static_cast<size_t>(entry)];
}

const char* Language_GetName(int32_t language, int32_t which) {
  if (language < 0 || language >= Language_Count() || which < 0 || which > 1) return nullptr;
  return Table().languages[static_cast<size_t>(language)].names[which];
}

const char* Language_GetText(int32_t language, int32_t entry) {
  if (language < 0 || language >= Language_Count() || entry < 0 || entry >= Language_EntryCount()) return nullptr;
  return Table().languages[static_cast<size_t>(language)].texts[static_cast<size_t>(entry)];
}
