// Writes the "PATH" chunk of a game data file: one slot per path description, each a
// record of name, kind, closed, precision and control points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct PathPointDescription {
  float x = 0;
  float y = 0;
  float speed = 100;
};

struct PathDescription {
  std::string name;
  int32_t kind = 0;  // 0 straight, 1 smooth
  bool closed = true;
  int32_t precision = 4;
  std::vector<PathPointDescription> points;
  bool emptySlot = false;  // written as offset 0: the slot holds no path
};

// Appends the chunk: a slot count, the slots' record offsets, then the records.
void WritePathsChunk(Writer& writer, const std::vector<PathDescription>& paths);

}  // namespace datafile
