// Instance variables of path and timeline playback: path_index .. timeline_loop.
//
// The playback record is made by the first write that needs it. Until then reads give
// fixed start values, which differ from the record's own in two places: path_scale reads
// 1 but a made record starts at 0, and the timeline position and speed read -1.
#include "runner/instance/instance_builtin_variables.h"

namespace {

using namespace bvar;

// A float of the record, or `absent` while the instance has none.
template <float PathTimelineState::*Field, int Absent>
bool GetPlayback(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const PathTimelineState* record = instance->state.pathTimeline;
  return SetReal(out, record ? static_cast<double>(record->*Field) : Absent);
}
template <float PathTimelineState::*Field>
bool SetPlayback(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->PathTimeline().*Field = NarrowToFloat(Number(value));
  return true;
}

bool Get_path_index(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const PathTimelineState* record = instance->state.pathTimeline;
  return SetRef(out, REFTYPE_PATH, record ? record->pathIndex : -1);
}

bool Get_path_endaction(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const PathTimelineState* record = instance->state.pathTimeline;
  return SetReal(out, record ? record->pathEndAction : 0);
}
bool Set_path_endaction(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->PathTimeline().pathEndAction = RoundToInt(NarrowToFloat(Number(value)));
  return true;
}

bool Get_timeline_index(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const PathTimelineState* record = instance->state.pathTimeline;
  return SetRef(out, REFTYPE_TIMELINE, record ? record->timelineIndex : -1);
}
bool Set_timeline_index(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->PathTimeline().timelineIndex = RoundToInt(NarrowToFloat(Number(value)));
  return true;
}

// timeline_running and timeline_loop: flags of the instance, at-least-one rule.
template <uint32_t Bit>
bool SetTimelineFlag(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->PathTimeline();
  instance->SetFlag(Bit, AtLeastOneRule(Number(value)));
  return true;
}

constexpr Row kRows[] = {
    {"path_index", Get_path_index, nullptr},
    {"path_position", GetPlayback<&PathTimelineState::pathPosition, 0>,
     SetStateThrough<&CObjInstance::SetPathPosition>},
    {"path_positionprevious", GetPlayback<&PathTimelineState::pathPositionPrevious, 0>,
     SetStateThrough<&CObjInstance::SetPathPositionPrevious>},
    {"path_speed", GetPlayback<&PathTimelineState::pathSpeed, 0>, SetPlayback<&PathTimelineState::pathSpeed>},
    {"path_scale", GetPlayback<&PathTimelineState::pathScale, 1>, SetPlayback<&PathTimelineState::pathScale>},
    {"path_orientation", GetPlayback<&PathTimelineState::pathOrientation, 0>,
     SetPlayback<&PathTimelineState::pathOrientation>},
    {"path_endaction", Get_path_endaction, Set_path_endaction},
    {"timeline_index", Get_timeline_index, Set_timeline_index},
    {"timeline_position", GetPlayback<&PathTimelineState::timelinePosition, -1>,
     SetPlayback<&PathTimelineState::timelinePosition>},
    {"timeline_speed", GetPlayback<&PathTimelineState::timelineSpeed, -1>,
     SetPlayback<&PathTimelineState::timelineSpeed>},
    {"timeline_running", GetInstanceFlag<INSTANCE_FLAG_TIMELINE_RUNNING>,
     SetTimelineFlag<INSTANCE_FLAG_TIMELINE_RUNNING>},
    {"timeline_loop", GetInstanceFlag<INSTANCE_FLAG_TIMELINE_LOOP>, SetTimelineFlag<INSTANCE_FLAG_TIMELINE_LOOP>},
};

}  // namespace

bvar::Rows bvar::InstancePathTimelineRows() { return kRows; }
