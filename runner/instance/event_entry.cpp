// Event entries of the game data file (see event_entry.h).
#include "runner/instance/event_entry.h"

namespace {

constexpr uint32_t kEventEntryBytes = 8;  // subtype, action count
constexpr uint32_t kActionCodeIndexField = 32;

}  // namespace

EventEntryFields EventEntry_Read(GameDataReader& in, uint64_t at) {
  EventEntryFields fields;
  const GameDataRecord entry = in.Record(at, kEventEntryBytes, "event entry");
  fields.subtype = entry.I32(0);
  const int32_t actionCount = entry.I32(4);
  if (actionCount > 0) {
    // Only the first action's code runs: the offset list needs its first word alone.
    const uint32_t action = in.Record(at + kEventEntryBytes, 4, "action offset").U32(0);
    if (action != 0) fields.codeIndex = in.Record(uint64_t{action} + kActionCodeIndexField, 4, "action").I32(0);
  }
  if (!in.Ok()) return EventEntryFields{};
  return fields;
}
