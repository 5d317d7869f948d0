// The embedded image list (see embedded_images.h).
#include "runner/texture/embedded_images.h"

#include <cstring>
#include <vector>

#include "runner/data/game_data_reader.h"
#include "runner/texture/texture_pages_chunk.h"

namespace {
std::vector<EmbeddedImageEntry>& Entries() {
  static auto* entries = new std::vector<EmbeddedImageEntry>;
  return *entries;
}
const EmbeddedImageEntry* g_Fallback = nullptr;
}  // namespace

bool EmbeddedImages_Load(const GameDataChunk& chunk) {
  EmbeddedImages_Clear();
  GameDataReader in(chunk, "EMBI");
  const GameDataRecord head = in.Record(chunk.offset, 4, "version");
  if (!in.Ok()) return false;
  if (head.U32(0) != 1) return in.Fail("version %u is not 1", head.U32(0));
  const GameDataList list = in.List(chunk.offset + 4, 8, "embedded image");
  std::vector<EmbeddedImageEntry> entries;
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) {
    in.SetRecord("embedded image", i);
    const GameDataRecord r = list.Item(i);
    EmbeddedImageEntry entry;
    entry.name = r.Text(0, nullptr);
    const uint32_t pageOffset = r.U32(4);
    if (pageOffset != 0) {
      entry.pageEntry = TexturePages_EntryAt(in, pageOffset);
      if (!entry.pageEntry) break;
    }
    entries.push_back(entry);
  }
  if (!in.Ok()) return false;
  Entries() = std::move(entries);
  return true;
}

const EmbeddedImageEntry* EmbeddedImages_FindByName(const char* name, bool partial) {
  if (!name) return nullptr;
  for (const EmbeddedImageEntry& entry : Entries()) {
    if (!entry.name) continue;
    if (partial ? std::strstr(entry.name, name) != nullptr : std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

void EmbeddedImages_FindFallback() { g_Fallback = EmbeddedImages_FindByName("fallbacktexture", true); }
const EmbeddedImageEntry* EmbeddedImages_Fallback() { return g_Fallback; }

void EmbeddedImages_Clear() {
  Entries().clear();
  g_Fallback = nullptr;
}
