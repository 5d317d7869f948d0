// Timelines and the timeline table.
#include "runner/room/timeline.h"
#include "runner/value/asset_names.h"

#include <algorithm>
#include <memory>

int32_t CTimeLine::GetMomentTime(int32_t position) const {
  if (position < 0 || position >= GetMomentCount()) return 0;
  return moments[static_cast<size_t>(position)].time;
}

int32_t CTimeLine::FindMoment(int32_t time) const {
  for (int32_t i = 0; i < GetMomentCount(); ++i)
    if (moments[static_cast<size_t>(i)].time == time) return i;
  return -1;
}

void CTimeLine::AddMoment(int32_t time, int32_t function) {
  auto at = std::find_if(moments.begin(), moments.end(), [time](const TimelineMoment& m) { return m.time > time; });
  TimelineMoment moment;
  moment.time = time;
  moment.functions.push_back(function);
  moments.insert(at, std::move(moment));
}

void CTimeLine::AddScriptToMoment(int32_t time, int32_t function) {
  const int32_t position = FindMoment(time);
  if (position >= 0) moments[static_cast<size_t>(position)].functions.push_back(function);
}

void CTimeLine::ClearMoment(int32_t time) {
  const int32_t position = FindMoment(time);
  if (position >= 0) moments.erase(moments.begin() + position);
}

AssetSlotTable<CTimeLine>& Timeline_Table() {
  static auto* table = new AssetSlotTable<CTimeLine>;
  return *table;
}

int32_t Timeline_GetCount() { return Timeline_Table().SlotCount(); }
int32_t Timeline_Count() { return Timeline_Table().LiveCount(); }
CTimeLine* Timeline_GetByIndex(int32_t index) { return Timeline_Table().Get(index); }
bool Timeline_Exists(int32_t index) { return Timeline_Table().Exists(index); }
const char* Timeline_GetName(int32_t index) { return Timeline_Table().NameOf(index); }
int32_t Timeline_FindByName(const char* name) { return Timeline_Table().FindByName(name); }
void Timeline_ListIds(std::vector<int32_t>& out) { Timeline_Table().ListIds(out); }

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

void Timelines_FreeAll() { Timeline_Table().Clear(); }

namespace {

// References to timelines print the timeline's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_TIMELINE, [](int32_t index) -> const char* { return Timeline_Exists(index) ? Timeline_GetName(index) : nullptr; });

}  // namespace
