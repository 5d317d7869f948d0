// Loading the "TAGS" chunk of the game data file into the tag tables (see tag_manager.h).
//
// Layout (little-endian 32-bit values; a text is a file offset, 0: none):
//   version (1), T, T tag texts, A, A file offsets of asset entries;
//   an asset entry: its asset key, N, N tag texts.
// The asset entries name the same texts as the tag list, but a file made elsewhere need
// not: every text an entry names is interned too, so tags match by pointer whatever the
// file shares.
#include <algorithm>

#include "runner/base/console.h"
#include "runner/builtins/tag_manager.h"
#include "runner/builtins/tag_tables.h"
#include "runner/data/game_data_reader.h"

namespace {

constexpr uint32_t kAssetEntryHeaderBytes = 8;  // asset key, tag count

// The interned text at a file offset; null for the offset 0 (an absent tag, left out).
const char* InternAt(GameDataReader& in, uint64_t fieldOffset) {
  const char* text = in.Record(fieldOffset, 4, "tag").Text(0, nullptr);
  return text && in.Ok() ? TagTables_InternBorrowed(text) : nullptr;
}

bool LoadAssetEntry(GameDataReader& in, uint32_t at) {
  const GameDataRecord entry = in.Record(at, kAssetEntryHeaderBytes, "asset entry");
  const uint32_t key = entry.U32(0);
  const GameDataList tags = in.Items(uint64_t{at} + kAssetEntryHeaderBytes, entry.U32(4), 4, "asset tag");
  AssetTagList list;
  list.tags.reserve(tags.Count());
  for (uint32_t t = 0; t < tags.Count() && in.Ok(); ++t) {
    const char* tag = InternAt(in, tags.Offset(t));
    // A list holds each tag once, and no absent one.
    if (tag && std::find(list.tags.begin(), list.tags.end(), tag) == list.tags.end()) list.tags.push_back(tag);
  }
  if (!in.Ok()) return false;
  TagTables_SetList(key, std::move(list));
  return true;
}

}  // namespace

bool TagManager_LoadChunk(const GameDataChunk& chunk) {
  TagManager_Clear();
  GameDataReader in(chunk, "TAGS");
  const int32_t version = in.Record(chunk.offset, 4, "version").I32(0);
  if (!in.Ok()) return false;
  if (version != TAGS_VERSION) {
    DebugConsole_Printf("unknown TAGS_VERSION:%d expected:%d\n", version, TAGS_VERSION);
    return true;
  }
  const GameDataList texts = in.List(uint64_t{chunk.offset} + 4, 4, "tag");
  for (uint32_t i = 0; i < texts.Count() && in.Ok(); ++i) InternAt(in, texts.Offset(i));
  const GameDataList entries = in.List(texts.End(), 4, "asset entry");
  for (uint32_t i = 0; i < entries.Count() && in.Ok(); ++i) {
    if (entries.Word(i) == 0) continue;  // no entry in this place
    in.SetRecord("asset entry", i);
    if (!LoadAssetEntry(in, entries.Word(i))) break;
  }
  if (in.Ok()) return true;
  TagManager_Clear();
  return false;
}
