// Timelines: made, cleared and filled with moments at run time.
#include "runner/builtins/math_methods.h"
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/room/timeline.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/object.h"
#include "runner/value/value_holder.h"

namespace {

CTimeLine* TimelineArg(BkValue* args) { return Timeline_GetByIndex(Arg_GetTimeline(args, 0, RefCheck::Strict)); }

}  // namespace

ZV_RESOURCE_BUILTIN(timeline_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Timeline_Exists(Arg_GetTimeline(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(timeline_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Timeline_GetName(Arg_GetTimeline(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(timeline_add) { Result_SetRef(result, REFTYPE_TIMELINE, Timeline_Add()); }

ZV_RESOURCE_BUILTIN(timeline_delete) {
  FixedArguments<1> a(argc, args);
  const int32_t timeline = Arg_GetTimeline(a.data(), 0, RefCheck::Strict);
  if (!Timeline_Exists(timeline)) {
    ShowRuntimeError("Trying to delete non-existing timeline.");
    BkValue_AssignReal(result, 0);
    return;
  }
  BkValue_AssignReal(result, Timeline_Delete(timeline) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(timeline_clear) {
  FixedArguments<1> a(argc, args);
  if (CTimeLine* timeline = TimelineArg(a.data())) timeline->Clear();
}

ZV_RESOURCE_BUILTIN(timeline_size) {
  FixedArguments<1> a(argc, args);
  const CTimeLine* timeline = TimelineArg(a.data());
  BkValue_AssignReal(result, timeline ? timeline->GetMomentCount() : -1);
}

ZV_RESOURCE_BUILTIN(timeline_max_moment) {
  FixedArguments<1> a(argc, args);
  const CTimeLine* timeline = TimelineArg(a.data());
  // Moments are in time order, so the last one is the latest (0 when there are none).
  BkValue_AssignReal(result, timeline ? timeline->GetMomentTime(timeline->GetMomentCount() - 1) : -1);
}

ZV_RESOURCE_BUILTIN(timeline_moment_add_script) {
  FixedArguments<3> a(argc, args);
  CTimeLine* timeline = TimelineArg(a.data());
  const int32_t time = BkGI32(a.data(), 1);
  const bool isMethod = BkValue_Kind(a[2]) == KIND_STRUCT && Object_IsMethod(a[2].obj);
  const int32_t script = isMethod ? Method_GetFunctionIndex(a[2]) : BkGI32(a.data(), 2);
  if (!timeline) return;
  // A moment already at that time gets the script in place of its code.
  if (timeline->FindMoment(time) < 0)
    timeline->AddMomentScript(time, script);
  else
    timeline->SetMomentScript(time, script);
}

ZV_RESOURCE_BUILTIN(timeline_moment_clear) {
  FixedArguments<2> a(argc, args);
  CTimeLine* timeline = TimelineArg(a.data());
  const int32_t time = BkGI32(a.data(), 1);
  if (timeline) timeline->ClearMoment(time);
}
