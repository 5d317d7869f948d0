// Loading the timelines chunk of the game data file (see timeline.h).
#include "runner/data/game_data_reader.h"
#include "runner/instance/event_entry.h"
#include "runner/room/timeline.h"

namespace {

constexpr uint32_t kRecordHeaderBytes = 8;  // name offset, moment count
constexpr uint32_t kMomentBytes = 8;        // time, event entry offset

bool LoadTimeline(GameDataReader& in, CTimeLine& timeline, uint32_t at) {
  const GameDataRecord record = in.Record(at, kRecordHeaderBytes, "timeline record");
  timeline.name = record.Text(0, "");
  const GameDataList moments = in.Items(uint64_t{at} + kRecordHeaderBytes, record.U32(4), kMomentBytes, "moment");
  timeline.moments.reserve(moments.Count());
  for (uint32_t i = 0; i < moments.Count() && in.Ok(); ++i) {
    const GameDataRecord pair = moments.Item(i);
    TimelineMoment moment;
    moment.time = pair.I32(0);
    // Moments keep strictly ascending times: the search for the moments a step passes
    // and the editing operations rely on it.
    if (!timeline.moments.empty() && moment.time <= timeline.moments.back().time)
      return in.Fail("moment %u at time %d does not follow time %d", i, moment.time, timeline.moments.back().time);
    const uint32_t entry = pair.U32(4);
    if (entry != 0) {
      const EventEntryFields fields = EventEntry_Read(in, entry);
      if (!in.Ok()) return false;
      moment.event = std::make_unique<CEvent>();
      if (!moment.event->LoadCode(fields.codeIndex))
        return in.Fail("moment at time %d names code index %d, which is bound to no compiled event", moment.time,
                       fields.codeIndex);
    }
    timeline.moments.push_back(std::move(moment));
  }
  return in.Ok();
}

}  // namespace

bool Timeline_LoadChunk(const GameDataChunk& chunk) {
  Timeline_Reset();
  GameDataReader in(chunk, "TMLN");
  const GameDataList slots = in.ChunkList("timeline");
  for (uint32_t i = 0; i < slots.Count() && in.Ok(); ++i) {
    const int32_t index = Timeline_AddNamed("");
    const uint32_t at = slots.Word(i);
    // Offset 0: the slot holds no timeline, and the index stays empty.
    if (at == 0) {
      Timeline_Delete(index);
      continue;
    }
    in.SetRecord("timeline", i);
    if (!LoadTimeline(in, *Timeline_GetByIndex(index), at)) break;
  }
  if (in.Ok()) return true;
  // Half a registry is worse than none: nothing of the corrupt chunk stays.
  Timeline_Reset();
  return false;
}
