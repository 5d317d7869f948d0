// Timelines: moments in time order, each a list of functions run when a timeline
// playing on an instance reaches that moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

struct TimelineMoment {
  int32_t time = 0;
  std::vector<int32_t> functions;  // function indices, run in order
};

class CTimeLine {
 public:
  std::string name;
  std::vector<TimelineMoment> moments;  // ascending time

  void Clear() { moments.clear(); }
  int32_t GetMomentCount() const { return static_cast<int32_t>(moments.size()); }
  // Time of the moment at a position, 0 when out of range.
  int32_t GetMomentTime(int32_t position) const;
  // Position of the moment at that time, -1 when none.
  int32_t FindMoment(int32_t time) const;
  // Inserts a moment in time order whose event list holds the function.
  void AddMoment(int32_t time, int32_t function);
  // Appends the function to the moment at that time.
  void AddScriptToMoment(int32_t time, int32_t function);
  // Removes the moment at that time; nothing when none.
  void ClearMoment(int32_t time);
};

AssetSlotTable<CTimeLine>& Timeline_Table();
// Number of timeline slots: the bound for timeline references.
int32_t Timeline_GetCount();
// Number of timelines (occupied slots).
int32_t Timeline_Count();
CTimeLine* Timeline_GetByIndex(int32_t index);
bool Timeline_Exists(int32_t index);
const char* Timeline_GetName(int32_t index);
int32_t Timeline_FindByName(const char* name);
void Timeline_ListIds(std::vector<int32_t>& out);
// A timeline under a name (game data, tests); its index.
int32_t Timeline_AddNamed(const char* name);
// An empty timeline named "__newtimeline<index>"; its index.
int32_t Timeline_Add();
// Destroys a timeline and frees its name; false when none.
bool Timeline_Delete(int32_t index);
// Destroys the timeline table.
void Timelines_FreeAll();
