#include "tools/datafile/header_chunk.h"

namespace datafile {

uint32_t HeaderRoomOrderPosition(uint8_t format) {
  if (format >= 12) return 120;
  if (format >= 10) return 104;
  return 100;
}

void WriteHeaderChunk(Writer& writer, const HeaderDescription& header) {
  writer.BeginChunk("GEN8");
  const uint32_t body = writer.Here();
  auto padTo = [&](uint32_t position) {
    while (writer.Here() - body < position) writer.U8(0);
  };
  writer.U8(header.debugOff);
  writer.U8(header.format);
  padTo(8);
  writer.String(header.configName);
  writer.I32(header.instanceIdStart);
  writer.I32(header.tileIdStart);
  writer.I32(header.gameId);
  padTo(40);
  writer.String(header.name);
  padTo(60);
  writer.I32(header.windowWidth);
  writer.I32(header.windowHeight);
  writer.U32(header.optionFlags);
  padTo(100);
  if (header.format >= 10) writer.String(header.displayName);
  if (header.format >= 12) {
    padTo(112);
    writer.U64(header.usageFlags);
  }
  padTo(HeaderRoomOrderPosition(header.format));
  writer.U32(static_cast<uint32_t>(header.roomOrder.size()));
  for (int32_t room : header.roomOrder) writer.I32(room);
  writer.EndChunk();
}

}  // namespace datafile
