// Reading the "PATH" chunk of the game data file into the path table.
//
// Every record is read and checked before the table is touched, so a corrupt chunk
// leaves the table as it was. Offsets come from the file and are checked through the
// view; nothing is read outside it.
#include <algorithm>
#include <memory>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_view.h"
#include "runner/instance/path.h"
#include "runner/value/memory.h"

namespace {

constexpr uint32_t kRecordHeaderBytes = 20;  // name, kind, closed, precision, point count
constexpr uint32_t kPointBytes = 12;         // x, y, speed
// A stored precision is the depth of a recursive subdivision: beyond 8 a corrupt value
// with far-apart points would emit points by the billion.
constexpr uint32_t kMaxPrecision = 8;

bool Fail(int32_t slot, const char* what, uint64_t offset) {
  GameData_Fail("PATH: path %d: %s at offset %llu lies outside the file", slot, what,
                static_cast<unsigned long long>(offset));
  return false;
}

bool LoadRecord(const GameDataView& file, int32_t slot, uint32_t at, CPath& path) {
  uint32_t nameOffset = 0, kind = 0, closed = 0, precision = 0, pointCount = 0;
  if (!file.ReadU32(at, &nameOffset) || !file.ReadU32(at + 4, &kind) || !file.ReadU32(at + 8, &closed) ||
      !file.ReadU32(at + 12, &precision) || !file.ReadU32(at + 16, &pointCount))
    return Fail(slot, "record", at);
  if (nameOffset != 0) {
    const char* name = file.StringAt(nameOffset);
    if (!name) return Fail(slot, "name", nameOffset);
    path.name = name;
  }
  const uint64_t points = uint64_t(at) + kRecordHeaderBytes;
  if (!file.Contains(points, uint64_t(pointCount) * kPointBytes)) return Fail(slot, "point list", points);
  path.kind = static_cast<int32_t>(kind);
  path.closed = closed != 0;
  path.precision = static_cast<int32_t>(std::min(precision, kMaxPrecision));
  path.points.resize(pointCount);
  for (uint32_t i = 0; i < pointCount; ++i) {
    PathPoint& p = path.points[i];
    const uint64_t point = points + uint64_t(i) * kPointBytes;
    file.ReadF32(point, &p.x);
    file.ReadF32(point + 4, &p.y);
    file.ReadF32(point + 8, &p.speed);
  }
  Path_Rebuild(&path);
  return true;
}

}  // namespace

bool Path_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  uint32_t count = 0;
  if (chunkLength < 4 || !file.Contains(chunkOffset, chunkLength) || !file.ReadU32(chunkOffset, &count) ||
      count > (chunkLength - 4) / 4) {
    GameData_Fail("PATH: the slot list does not fit in the chunk");
    return false;
  }
  std::vector<std::unique_ptr<CPath>> loaded(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = 0;
    file.ReadU32(chunkOffset + 4 + uint64_t(i) * 4, &at);
    if (at == 0) continue;
    loaded[i] = std::make_unique<CPath>();
    if (!LoadRecord(file, static_cast<int32_t>(i), at, *loaded[i])) return false;
  }
  Path_FreeAll();
  PathTable& table = Path_Table();
  if (count > 0)
    table.entries = static_cast<CPath**>(ZV_REALLOC(nullptr, sizeof(CPath*) * static_cast<size_t>(count)));
  table.count = table.capacity = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) table.entries[i] = loaded[i].release();
  return true;
}
