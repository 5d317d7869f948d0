#include "tools/datafile/tilesets_chunk.h"

namespace datafile {

namespace {

void WriteRecord(Writer& w, const TilesetDescription& t, const PageEntryLookup& pageEntryOf) {
  w.String(t.name);
  w.I32(t.flagA ? 1 : 0);
  w.I32(t.flagB ? 1 : 0);
  w.I32(t.preload ? 1 : 0);
  w.U32(t.image.empty() || !pageEntryOf ? 0 : pageEntryOf(t.image));
  w.I32(t.version);
  if (t.version < 2) return;
  for (int32_t field : {t.tileWidth, t.tileHeight, t.horizontalSeparator, t.verticalSeparator, t.borderX, t.borderY,
                        t.columns, t.framesPerTile, t.tileCount, t.spriteIndex})
    w.I32(field);
  w.U64(static_cast<uint64_t>(t.frameLengthMicroseconds));
  const int64_t entries = int64_t{t.tileCount} * int64_t{t.framesPerTile};
  for (int64_t i = 0; i < entries; ++i)
    w.U32(static_cast<size_t>(i) < t.frames.size() ? t.frames[static_cast<size_t>(i)] : 0);
}

}  // namespace

void WriteTilesetsChunk(Writer& w, const std::vector<TilesetDescription>& tilesets, const PageEntryLookup& pageEntryOf) {
  w.BeginChunk("BGND");
  w.U32(static_cast<uint32_t>(tilesets.size()));
  std::vector<uint32_t> slots;
  for (const TilesetDescription& tileset : tilesets) {
    if (tileset.emptySlot) {
      w.U32(0);
      slots.push_back(0);
    } else {
      slots.push_back(w.Reserve32());
    }
  }
  for (size_t i = 0; i < tilesets.size(); ++i) {
    if (tilesets[i].emptySlot) continue;
    w.PatchHere(slots[i]);
    WriteRecord(w, tilesets[i], pageEntryOf);
  }
  w.EndChunk();
}

}  // namespace datafile
