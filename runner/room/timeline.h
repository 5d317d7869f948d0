// Timelines: assets that list moments, each a step number and the code to run when a
// timeline playing on an instance passes that step.
//
// A moment's code is either an event handler read from the game data file or a script
// attached at run time (`timeline_moment_add_script`); attaching a script at a time
// that already has a moment replaces that moment's code. Moments are kept in strictly
// ascending time: no two share a time.
//
// The registry keeps an index for life: `timeline_add` appends, `timeline_delete` leaves
// its slot empty, so the indices scripts hold never shift. The per-step advance of an
// instance's timeline (which moments a step passes) belongs to the instance step passes;
// they run each moment through Timeline_ExecuteMoment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/data/game_data_view.h"
#include "runner/instance/event_handler.h"
#include "runner/script/asset_slot_table.h"

class BkObjectBase;

// The current-event type while a moment runs; the event number is the moment's time and
// the owner the timeline's index.
constexpr int32_t TIMELINE_EVENT_TYPE = 100000;

struct TimelineMoment {
  int32_t time = 0;
  std::unique_ptr<CEvent> event;  // code from the game data file; null: none
  bool hasScript = false;         // a script attached at run time runs instead
  int32_t script = 0;             // its script or function index
};

class CTimeLine {
 public:
  std::string name;
  std::vector<TimelineMoment> moments;  // strictly ascending time

  // Drops every moment (and the event handlers they own).
  void Clear() { moments.clear(); }
  int32_t GetMomentCount() const { return static_cast<int32_t>(moments.size()); }
  // The time of moment i; 0 out of range.
  int32_t GetMomentTime(int32_t i) const;
  // Moment i; null out of range.
  const TimelineMoment* GetMoment(int32_t i) const;
  // The moment whose time is exactly `time`; -1 when none.
  int32_t FindMoment(int32_t time) const;
  // The first moment whose time is at or after t: 0 with no moments, the moment count
  // when t lies beyond the last.
  int32_t FirstMomentAtOrAfter(double t) const;
  // The last moment whose time is at or before t; -1 with no moments or t before the first.
  int32_t LastMomentAtOrBefore(double t) const;
  // A new moment at `time` running the script, in time order; nothing when a moment at
  // that time exists.
  void AddMomentScript(int32_t time, int32_t script);
  // The moment at exactly `time` runs the script from now on (its handler is dropped);
  // nothing when there is none.
  void SetMomentScript(int32_t time, int32_t script);
  // Removes the moment at exactly `time`; nothing when there is none.
  void ClearMoment(int32_t time);
};

AssetSlotTable<CTimeLine>& Timeline_Table();
// Before a game data file loads: no timelines, no names.
void Timeline_Reset();
// The timelines chunk ("TMLN"): a count, then that many record offsets (0: no timeline
// in that slot). A record: name offset, moment count, then per moment its time (int32)
// and the offset of its event entry (the object chunk's form: subtype, action count,
// action offsets; 0: a moment without code). Replaces every timeline. A corrupt record
// is reported in the loader's format and answers false.
bool Timeline_LoadChunk(const GameDataChunk& chunk);
// The timeline step of the game preparation: visits every moment as the current event
// and always succeeds (nothing is compiled at run time).
bool TimeLine_Prepare();
// Number of timeline slots: the bound for timeline references.
int32_t Timeline_GetCount();
// Number of timelines (occupied slots).
int32_t Timeline_CountDefined();
CTimeLine* Timeline_GetByIndex(int32_t index);
bool Timeline_Exists(int32_t index);
// The name, "<undefined>" for an index that names no timeline.
const char* Timeline_GetName(int32_t index);
// The first existing timeline of exactly that name; -1 when none.
int32_t Timeline_FindByName(const char* name);
// Appends the index of every existing timeline, ascending.
void Timeline_AppendIds(std::vector<int32_t>& out);
// A timeline under a name (tests, tools); its index.
int32_t Timeline_AddNamed(const char* name);
// An empty timeline named "__newtimeline<index>", appended; its index.
int32_t Timeline_Add();
// Destroys a timeline and leaves its slot empty; false when there is none.
bool Timeline_Delete(int32_t index);
// Destroys every timeline (game end, data released).
void Timeline_Shutdown();

// Runs moment `moment` of timeline `timeline` with self and other: nothing while a room
// change is pending or when the timeline or moment does not exist or has no code. The
// current event meanwhile is (TIMELINE_EVENT_TYPE, the moment's time, the timeline);
// the one before is restored after. A script exception the code does not catch goes to
// the uncaught-exception handling.
void Timeline_ExecuteMoment(BkObjectBase* self, BkObjectBase* other, int32_t timeline, int32_t moment);
