// Timelines: the moment list of one timeline and the registry (see timeline.h).
#include "runner/room/timeline.h"

#include <algorithm>

#include "runner/script/runner_globals.h"
#include "runner/value/asset_names.h"

int32_t CTimeLine::GetMomentTime(int32_t i) const {
  const TimelineMoment* moment = GetMoment(i);
  return moment ? moment->time : 0;
}

const TimelineMoment* CTimeLine::GetMoment(int32_t i) const {
  if (i < 0 || i >= GetMomentCount()) return nullptr;
  return &moments[static_cast<size_t>(i)];
}

int32_t CTimeLine::FindMoment(int32_t time) const {
  for (int32_t i = 0; i < GetMomentCount(); ++i)
    if (moments[static_cast<size_t>(i)].time == time) return i;
  return -1;
}

int32_t CTimeLine::FirstMomentAtOrAfter(double t) const {
  const auto at = std::find_if(moments.begin(), moments.end(), [t](const TimelineMoment& m) { return t <= m.time; });
  return static_cast<int32_t>(at - moments.begin());
}

int32_t CTimeLine::LastMomentAtOrBefore(double t) const {
  for (int32_t i = GetMomentCount() - 1; i >= 0; --i)
    if (t >= moments[static_cast<size_t>(i)].time) return i;
  return -1;
}

void CTimeLine::AddMomentScript(int32_t time, int32_t script) {
  if (FindMoment(time) >= 0) return;
  const auto at = std::find_if(moments.begin(), moments.end(), [time](const TimelineMoment& m) { return m.time > time; });
  TimelineMoment moment;
  moment.time = time;
  moment.hasScript = true;
  moment.script = script;
  moments.insert(at, std::move(moment));
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script) {
  const int32_t i = FindMoment(time);
  if (i < 0) return;
  TimelineMoment& moment = moments[static_cast<size_t>(i)];
  // The handler the script replaces is freed here rather than left behind unowned.
  moment.event.reset();
  moment.hasScript = true;
  moment.script = script;
}

void CTimeLine::ClearMoment(int32_t time) {
  const int32_t i = FindMoment(time);
  if (i >= 0) moments.erase(moments.begin() + i);
}

AssetSlotTable<CTimeLine>& Timeline_Table() {
  static auto* table = new AssetSlotTable<CTimeLine>;
  return *table;
}

void Timeline_Reset() { Timeline_Table().Clear(); }

bool TimeLine_Prepare() {
  CurrentEventState& current = CurrentEvent();
  const CurrentEventState saved = current;
  for (int32_t index = 0; index < Timeline_GetCount(); ++index) {
    const CTimeLine* timeline = Timeline_GetByIndex(index);
    if (!timeline) continue;
    current.objectIndex = index;
    for (const TimelineMoment& moment : timeline->moments) {
      current.type = TIMELINE_EVENT_TYPE;
      current.number = moment.time;
    }
  }
  current = saved;
  return true;
}

int32_t Timeline_GetCount() { return Timeline_Table().SlotCount(); }
int32_t Timeline_CountDefined() { return Timeline_Table().LiveCount(); }
CTimeLine* Timeline_GetByIndex(int32_t index) { return Timeline_Table().Get(index); }
bool Timeline_Exists(int32_t index) { return Timeline_Table().Exists(index); }
const char* Timeline_GetName(int32_t index) { return Timeline_Table().NameOf(index); }
int32_t Timeline_FindByName(const char* name) { return Timeline_Table().FindByName(name); }
void Timeline_AppendIds(std::vector<int32_t>& out) { Timeline_Table().ListIds(out); }

int32_t Timeline_AddNamed(const char* name) {
  auto timeline = std::make_unique<CTimeLine>();
  timeline->name = name ? name : "";
  return Timeline_Table().Add(std::move(timeline));
}

int32_t Timeline_Add() {
  const int32_t index = Timeline_AddNamed("");
  Timeline_GetByIndex(index)->name = "__newtimeline" + std::to_string(index);
  return index;
}

bool Timeline_Delete(int32_t index) { return Timeline_Table().Remove(index); }

void Timeline_Shutdown() { Timeline_Table().Clear(); }

namespace {

// References to timelines print the timeline's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_TIMELINE, [](int32_t index) -> const char* { return Timeline_Exists(index) ? Timeline_GetName(index) : nullptr; });

}  // namespace
