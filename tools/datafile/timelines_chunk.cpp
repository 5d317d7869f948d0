#include "tools/datafile/timelines_chunk.h"

namespace datafile {

namespace {

// An action record: only the code index at byte 32 is read back.
constexpr int kActionWordsBeforeCode = 8;

void WriteEventEntry(Writer& w, int32_t codeIndex) {
  w.I32(0);  // subtype: unused for a moment
  w.I32(1);  // action count
  const uint32_t action = w.Reserve32();
  w.PatchHere(action);
  for (int k = 0; k < kActionWordsBeforeCode; ++k) w.U32(0);
  w.I32(codeIndex);
}

}  // namespace

void WriteTimelinesChunk(Writer& w, CodeTable& codes, const std::vector<TimelineDescription>& timelines) {
  w.BeginChunk("TMLN");
  w.U32(static_cast<uint32_t>(timelines.size()));
  std::vector<uint32_t> slots;
  for (const TimelineDescription& timeline : timelines) {
    if (timeline.emptySlot) {
      w.U32(0);
      slots.push_back(0);
    } else {
      slots.push_back(w.Reserve32());
    }
  }
  for (size_t i = 0; i < timelines.size(); ++i) {
    const TimelineDescription& timeline = timelines[i];
    if (timeline.emptySlot) continue;
    w.PatchHere(slots[i]);
    w.String(timeline.name);
    w.U32(static_cast<uint32_t>(timeline.moments.size()));
    std::vector<uint32_t> entrySlots;
    for (const TimelineMomentDescription& moment : timeline.moments) {
      w.I32(moment.time);
      if (moment.code.empty()) {
        w.U32(0);
        entrySlots.push_back(0);
      } else {
        entrySlots.push_back(w.Reserve32());
      }
    }
    for (size_t m = 0; m < timeline.moments.size(); ++m) {
      if (entrySlots[m] == 0) continue;
      w.PatchHere(entrySlots[m]);
      WriteEventEntry(w, codes.IndexOf(timeline.moments[m].code));
    }
  }
  w.EndChunk();
}

}  // namespace datafile
