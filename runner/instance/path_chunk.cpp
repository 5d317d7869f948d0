// Reading the "PATH" chunk of the game data file into the path table.
//
// Every record is read and checked before the table is touched, so a corrupt chunk
// leaves the table as it was. Offsets come from the file and are checked by the record
// reader; nothing is read outside it.
#include <algorithm>
#include <memory>
#include <vector>

#include "runner/data/game_data_reader.h"
#include "runner/instance/path.h"
#include "runner/value/memory.h"

namespace {

constexpr uint32_t kRecordHeaderBytes = 20;  // name, kind, closed, precision, point count
constexpr uint32_t kPointBytes = 12;         // x, y, speed
// A stored precision is the depth of a recursive subdivision: beyond 8 a corrupt value
// with far-apart points would emit points by the billion.
constexpr uint32_t kMaxPrecision = 8;

bool LoadRecord(GameDataReader& in, uint32_t at, CPath& path) {
  const GameDataRecord record = in.Record(at, kRecordHeaderBytes, "path record");
  const char* name = record.Text(0, nullptr);
  path.kind = record.I32(4);
  path.closed = record.Bool(8);
  path.precision = static_cast<int32_t>(std::min(record.U32(12), kMaxPrecision));
  const GameDataList points = in.Items(uint64_t{at} + kRecordHeaderBytes, record.U32(16), kPointBytes, "point");
  if (!in.Ok()) return false;
  if (name) path.name = name;
  path.points.resize(points.Count());
  for (uint32_t i = 0; i < points.Count(); ++i) {
    const GameDataRecord point = points.Item(i);
    path.points[i] = PathPoint{point.F32(0), point.F32(4), point.F32(8)};
  }
  Path_Rebuild(&path);
  return true;
}

}  // namespace

bool Path_LoadChunk(const GameDataChunk& chunk) {
  GameDataReader in(chunk, "PATH");
  const GameDataList slots = in.ChunkList("path");
  std::vector<std::unique_ptr<CPath>> loaded(slots.Count());
  for (uint32_t i = 0; i < slots.Count() && in.Ok(); ++i) {
    const uint32_t at = slots.Word(i);
    if (at == 0) continue;
    in.SetRecord("path", i);
    loaded[i] = std::make_unique<CPath>();
    if (!LoadRecord(in, at, *loaded[i])) return false;
  }
  if (!in.Ok()) return false;
  Path_FreeAll();
  PathTable& table = Path_Table();
  const uint32_t count = slots.Count();
  if (count > 0)
    table.entries = static_cast<CPath**>(ZV_REALLOC(nullptr, sizeof(CPath*) * static_cast<size_t>(count)));
  table.count = table.capacity = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) table.entries[i] = loaded[i].release();
  return true;
}
