#include "tools/datafile/paths_chunk.h"

namespace datafile {

void WritePathsChunk(Writer& writer, const std::vector<PathDescription>& paths) {
  writer.BeginChunk("PATH");
  writer.U32(static_cast<uint32_t>(paths.size()));
  // An empty slot's offset is written as 0 now; the others are patched below.
  std::vector<uint32_t> slots;
  for (const PathDescription& path : paths) {
    if (path.emptySlot) {
      writer.U32(0);
      slots.push_back(0);
    } else {
      slots.push_back(writer.Reserve32());
    }
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    const PathDescription& path = paths[i];
    if (path.emptySlot) continue;
    writer.PatchHere(slots[i]);
    writer.String(path.name);
    writer.I32(path.kind);
    writer.U32(path.closed ? 1 : 0);
    writer.I32(path.precision);
    writer.U32(static_cast<uint32_t>(path.points.size()));
    for (const PathPointDescription& p : path.points) {
      writer.F32(p.x);
      writer.F32(p.y);
      writer.F32(p.speed);
    }
  }
  writer.EndChunk();
}

}  // namespace datafile
