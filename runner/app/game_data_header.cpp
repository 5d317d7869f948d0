// The header chunk: read by the first pass (window size, names, format) and again by the
// second (with the room order).
#include <cstring>

#include "runner/app/command_line.h"
#include "runner/app/game_data.h"
#include "runner/app/game_data_state.h"
#include "runner/data/game_data_reader.h"
#include "runner/room/room_chunk.h"
#include "runner/script/runner_globals.h"

namespace {

// Every format has the fields up to the game's name; later fields are read only where
// the chunk is long enough to hold them, and keep their defaults otherwise.
constexpr uint32_t kHeaderFixedBytes = 44;

// The builtin variables below this layer read the game's identity from the script
// layer's record; the header is where it comes from. A header without a display name
// leaves the one the record has.
void PublishIdentity(const GameDataHeader& header) {
  GameIdentity& identity = Game_Identity();
  identity.gameId = header.gameId;
  identity.projectName = header.name ? header.name : "";
  if (header.displayName && header.displayName[0] != '\0') identity.displayName = header.displayName;
}

}  // namespace

uint32_t Header_RoomOrderPosition(uint8_t format) {
  // The list follows the last field the format has: the usage flags word (12 and later),
  // the display name (10 and 11), else the kept words.
  if (format >= 12) return 120;
  if (format >= 10) return 104;
  return 100;
}

bool Header_ReadFields(const GameDataView& file, const char* tag, uint32_t chunkOffset, uint32_t chunkLength) {
  GameDataReader in(file, tag, chunkOffset, chunkLength);
  const GameDataRecord fields = in.Record(chunkOffset, chunkLength, "header");
  if (in.Ok() && chunkLength < kHeaderFixedBytes)
    in.Fail("the header of %u bytes is shorter than its %u fixed bytes", chunkLength, kHeaderFixedBytes);
  if (!in.Ok()) return false;
  const auto has = [&](uint32_t field, uint32_t bytes) { return field + bytes <= chunkLength; };

  GameDataHeader header;
  header.debugOff = fields.U8(0);
  header.format = fields.U8(1);
  header.configName = fields.Text(8, "Default");
  header.instanceIdStart = fields.I32(12);
  header.tileIdStart = fields.I32(16);
  header.gameId = fields.I32(20);
  for (uint32_t i = 0; i < 4; ++i) header.gameIdExtra[i] = fields.U32(24 + 4 * i);
  header.name = fields.Text(40, "");
  if (header.format >= 8 && has(60, 12)) {
    header.windowWidth = fields.I32(60);
    header.windowHeight = fields.I32(64);
    header.optionFlags = fields.U32(68);
    if (RunnerOptions_Global().windowedStart) header.optionFlags &= ~kGameDataOptionFullScreen;
  }
  if (has(72, 4)) header.kept72 = fields.U32(72);
  if (has(76, 16)) std::memcpy(header.kept76, file.base + chunkOffset + 76, 16);
  if (has(92, 8)) header.kept92 = fields.U64(92);
  if (header.format >= 10 && has(100, 4)) header.displayName = fields.Text(100, "");
  if (header.format >= 12 && has(112, 8)) header.usageFlags = fields.U64(112);
  header.newerFormat = header.format >= kGameDataNewerFormat;
  const uint32_t listAt = Header_RoomOrderPosition(header.format);
  header.roomOrderOffset = has(listAt, 4) ? chunkOffset + listAt : 0;
  if (!in.Ok()) return false;
  GameData_State().header = header;
  PublishIdentity(header);
  return true;
}

bool Header_Load(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  if (!Header_ReadFields(file, "GEN8", chunkOffset, chunkLength)) return false;
  const GameDataHeader& header = GameData_State().header;
  return header.roomOrderOffset == 0 || RoomOrder_Load(file, header.roomOrderOffset);
}
