// Writes the timelines chunk ("TMLN") of a game data file: one slot per timeline, each a
// record of its name and moments; a moment's code is an event entry of the object
// chunk's form naming a compiled event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/code_table.h"
#include "tools/datafile/writer.h"

namespace datafile {

struct TimelineMomentDescription {
  int32_t time = 0;
  std::string code;  // compiled name of the moment's event code; "" = a moment without code
};

struct TimelineDescription {
  std::string name;
  std::vector<TimelineMomentDescription> moments;  // written in this order
  bool emptySlot = false;  // written as offset 0: the slot holds no timeline
};

// Appends the chunk: a slot count, the slots' record offsets, then the records (name,
// moment count, (time, event entry offset) pairs) and their event entries. Each
// moment's code is entered into `codes`.
void WriteTimelinesChunk(Writer& writer, CodeTable& codes, const std::vector<TimelineDescription>& timelines);

}  // namespace datafile
