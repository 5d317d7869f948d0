// path_start and path_end: the caller starts or stops following a path.
#include "runner/builtins/motion_builtins.h"
#include "runner/room/resource_args.h"
#include "runner/instance/instance.h"
#include "runner/instance/path.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

ZV_GAME_BUILTIN(path_start) {
  (void)result, (void)other;
  FixedArguments<4> a(argc, args);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("path_start :: function cannot be called from outside the scope of an instance");
    return;
  }
  const int32_t path = Arg_GetPath(a.data(), 0, RefCheck::Strict);
  const float speed = BkGF(a.data(), 1);
  const int32_t endAction = BkGI32(a.data(), 2);
  const bool absolute = BkGB(a.data(), 3);
  Instance_AssignPath(instance, path, speed, 1.0f, 0.0f, !absolute, endAction);
}

ZV_GAME_BUILTIN(path_end) {
  (void)result, (void)other, (void)argc, (void)args;
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("path_end :: function cannot be called from outside the scope of an instance");
    return;
  }
  // Without a record there is no path to stop; making one would change what path_scale reads.
  if (instance->state.pathTimeline) instance->state.pathTimeline->pathIndex = -1;
}
