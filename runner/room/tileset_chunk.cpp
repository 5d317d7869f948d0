// Loading the tile sets chunk ("BGND") of the game data file (see tileset.h).
#include "runner/data/game_data_reader.h"
#include "runner/room/tileset.h"

namespace {

constexpr uint32_t kRecordHeadBytes = 24;  // name, three flags, page entry, version
constexpr uint32_t kTileFieldBytes = 48;   // ten int32 fields and the int64 frame length
constexpr uint32_t kPageEntryBytes = 22;   // eleven int16 fields
constexpr uint32_t kPageEntryFrameWidth = 16;
constexpr uint32_t kPageEntryFrameHeight = 18;

bool LoadTileFields(GameDataReader& in, TilesetRecord& tileset, uint64_t at) {
  const GameDataRecord fields = in.Record(at, kTileFieldBytes, "tile fields");
  tileset.tileWidth = fields.I32(0);
  tileset.tileHeight = fields.I32(4);
  tileset.horizontalSeparator = fields.I32(8);
  tileset.verticalSeparator = fields.I32(12);
  tileset.borderX = fields.I32(16);
  tileset.borderY = fields.I32(20);
  tileset.columns = fields.I32(24);
  tileset.framesPerTile = fields.I32(28);
  tileset.tileCount = fields.I32(32);
  tileset.spriteIndex = fields.I32(36);
  tileset.frameLengthMicroseconds = static_cast<int64_t>(fields.U64(40));
  if (!in.Ok()) return false;
  // Sizes and counts below 0 describe no image; the drawing and the cell arithmetic
  // would turn them into reads outside the frames table or the page.
  if (tileset.tileWidth < 0 || tileset.tileHeight < 0 || tileset.columns < 0)
    return in.Fail("tile size %d x %d with %d columns is negative", tileset.tileWidth, tileset.tileHeight,
                   tileset.columns);
  if (tileset.framesPerTile < 0 || tileset.tileCount < 0)
    return in.Fail("%d tiles of %d frames is negative", tileset.tileCount, tileset.framesPerTile);
  const uint64_t entries = uint64_t(uint32_t(tileset.tileCount)) * uint64_t(uint32_t(tileset.framesPerTile));
  if (entries > UINT32_MAX) return in.Fail("%d tiles of %d frames is too many", tileset.tileCount, tileset.framesPerTile);
  const GameDataList frames = in.Items(at + kTileFieldBytes, static_cast<uint32_t>(entries), 4, "tile frame");
  if (!in.Ok()) return false;
  tileset.frames.resize(frames.Count());
  for (uint32_t i = 0; i < frames.Count(); ++i) tileset.frames[i] = static_cast<int32_t>(frames.Word(i));
  return in.Ok();
}

bool LoadTileset(GameDataReader& in, TilesetRecord& tileset, uint32_t at) {
  const GameDataRecord head = in.Record(at, kRecordHeadBytes, "tile set record");
  tileset.name = head.Text(0, "");
  tileset.flagA = head.Bool(4);
  tileset.flagB = head.Bool(8);
  tileset.preload = head.Bool(12);
  tileset.pageEntryFileOffset = head.U32(16);
  const int32_t version = head.I32(20);
  if (!in.Ok()) return false;
  // The image's size is its page entry's frame size; no entry, no image.
  if (tileset.pageEntryFileOffset != 0) {
    const GameDataRecord entry = in.Record(tileset.pageEntryFileOffset, kPageEntryBytes, "page entry");
    tileset.imageWidth = static_cast<int16_t>(entry.U16(kPageEntryFrameWidth));
    tileset.imageHeight = static_cast<int16_t>(entry.U16(kPageEntryFrameHeight));
    if (!in.Ok()) return false;
    if (tileset.imageWidth < 0 || tileset.imageHeight < 0)
      return in.Fail("page entry frame size %d x %d is negative", tileset.imageWidth, tileset.imageHeight);
  }
  // Records before version 2 carry no tile fields: they keep the defaults of a tile set
  // that has no tiles.
  tileset.framesPerTile = 0;
  if (version < 2) return true;
  return LoadTileFields(in, tileset, uint64_t{at} + kRecordHeadBytes);
}

}  // namespace

bool Tileset_LoadChunk(const GameDataChunk& chunk) {
  Tilesets_FreeAll();
  GameDataReader in(chunk, "BGND");
  const GameDataList slots = in.ChunkList("tile set");
  for (uint32_t i = 0; i < slots.Count() && in.Ok(); ++i) {
    const uint32_t at = slots.Word(i);
    TilesetRecord* tileset = Tileset_Add("");
    // Offset 0: the slot holds no tile set, and the index stays empty.
    if (at == 0) {
      Tileset_Delete(Tileset_GetCount() - 1);
      continue;
    }
    in.SetRecord("tile set", i);
    if (!LoadTileset(in, *tileset, at)) break;
  }
  if (in.Ok()) {
    Tileset_MarkLoaded();
    return true;
  }
  // Half a table is worse than none: nothing of the corrupt chunk stays.
  Tilesets_FreeAll();
  return false;
}
