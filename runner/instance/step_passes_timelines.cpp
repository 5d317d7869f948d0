// The timeline pass: each running timeline advances by its speed and runs the moments
// it passes over. Forwards, the moments with position <= time < position + speed run in
// ascending order; backwards, those above the new position down to the old one run in
// descending order. A moment handler that moves the timeline keeps its position.
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/instance/step_passes.h"
#include "runner/room/timeline.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/value/struct_runtime.h"

namespace {

// The first moment at or after `time`; the moment count when none.
int32_t FindMomentAtOrAfter(const CTimeLine& timeline, float time) {
  int32_t i = 0;
  while (i < timeline.GetMomentCount() && static_cast<float>(timeline.moments[static_cast<size_t>(i)].time) < time) ++i;
  return i;
}

// The last moment at or before `time`; -1 when none.
int32_t FindMomentAtOrBefore(const CTimeLine& timeline, float time) {
  int32_t i = timeline.GetMomentCount() - 1;
  while (i >= 0 && static_cast<float>(timeline.moments[static_cast<size_t>(i)].time) > time) --i;
  return i;
}

// Runs the functions of one moment with the instance as self and other; nothing while a
// room change is pending.
void Timeline_PerformMoment(CObjInstance* instance, const CTimeLine& timeline, int32_t moment) {
  if (moment < 0 || moment >= timeline.GetMomentCount()) return;
  // Copied: a function may edit the timeline it runs from.
  const std::vector<int32_t> functions = timeline.moments[static_cast<size_t>(moment)].functions;
  for (int32_t function : functions) {
    if (RoomChange_IsPending()) return;
    BkValue self{}, method{}, result{};
    BkValue_ConstructStruct(self, instance);
    BkValue_ConstructUnset(method);
    BkValue_ConstructUnset(result);
    if (!Method_FromFunctionIndex(method, instance, instance, self, function)) continue;
    try {
      CallMethodValue(instance, instance, &result, 0, method, nullptr);
    } catch (const BkZVKException& exception) {
      HandleUncaughtScriptException(exception.value);
    }
    BkValue_Free(result);
    BkValue_Free(method);
  }
}

// Runs moment i unless a handler has deleted the timeline meanwhile; false then.
bool PerformIfPresent(CObjInstance* instance, int32_t timelineIndex, int32_t moment) {
  const CTimeLine* timeline = Timeline_GetByIndex(timelineIndex);
  if (!timeline) return false;
  Timeline_PerformMoment(instance, *timeline, moment);
  return true;
}

void AdvanceTimeline(CObjInstance* instance, int32_t timelineIndex) {
  const CTimeLine& timeline = *Timeline_GetByIndex(timelineIndex);
  const PathTimelineState& before = *instance->state.pathTimeline;
  const float p = before.timelinePosition;
  const float s = before.timelineSpeed;
  const float q = p + s;
  const bool forwards = s >= 0.0f;  // not a number counts as backwards
  if (forwards) {
    // Speed 0 runs what lies between the last start and here (a position set by script).
    const int32_t first = FindMomentAtOrAfter(timeline, s == 0.0f ? before.timelinePositionPrevious : p);
    const int32_t end = FindMomentAtOrAfter(timeline, q);
    for (int32_t i = first; i < end; ++i)
      if (!PerformIfPresent(instance, timelineIndex, i)) break;
  } else {
    const int32_t stop = FindMomentAtOrAfter(timeline, q);
    for (int32_t i = FindMomentAtOrBefore(timeline, p); i > stop; --i)
      if (!PerformIfPresent(instance, timelineIndex, i)) break;
  }
  PathTimelineState& after = instance->PathTimeline();
  if (after.timelinePosition == p) after.timelinePosition = q;
  after.timelinePositionPrevious = p;
  const CTimeLine* still = Timeline_GetByIndex(timelineIndex);
  if (!still || still->GetMomentCount() == 0 || !(instance->instanceFlags & INSTANCE_FLAG_TIMELINE_LOOP)) return;
  const float last = static_cast<float>(still->GetMomentTime(still->GetMomentCount() - 1));
  if (forwards && after.timelinePosition > last) after.timelinePosition = 0.0f;
  if (!forwards && after.timelinePosition < 0.0f) after.timelinePosition = last;
}

}  // namespace

void EventPass_Timelines() {
  const uint64_t stamp = EventPass_NewStamp();
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  InstanceListCursor cursor(&room->instances);
  for (CObjInstance* instance = cursor.Current(); instance; cursor.Advance(), instance = cursor.Current()) {
    if (!EventPass_Visits(instance, stamp) || !(instance->instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING)) continue;
    PathTimelineState* state = instance->state.pathTimeline;
    if (!state || state->timelineIndex < 0) continue;
    const CTimeLine* timeline = Timeline_GetByIndex(state->timelineIndex);
    if (!timeline || timeline->GetMomentCount() == 0) continue;
    AdvanceTimeline(instance, state->timelineIndex);
  }
}
