// The event builtins: performing events of self's object, of another object, user
// events, the inherited handler, and queueing an asynchronous event.
#include "runner/builtins/misc_builtins.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/script/async_requests.h"
#include "runner/script/runner_globals.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

void Event_PerformInherited(BkObjectBase* self, BkObjectBase* other) {
  const CurrentEventState& current = CurrentEvent();
  const ObjectRecord* running = Object_GetRecord(current.objectIndex);
  if (!running) {
    ShowRuntimeError("Attempt to dispatch event on non-instance object");
    return;
  }
  CObjInstance::PerformEvent(self, other, running->parentIndex, current.type, current.number, false);
}

void F_event_inherited(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int /*argc*/, BkValue* /*args*/) {
  Event_PerformInherited(self, other);
}

void F_event_perform(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t type = BkGI32(a.data(), 0);
  const int32_t number = BkGI32(a.data(), 1);
  BkValue_AssignBool(result, Instance_PerformEventSafe(self, other, type, number));
}

void F_event_perform_object(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const int32_t objectIndex = BkGI32(a.data(), 0);
  const int32_t type = BkGI32(a.data(), 1);
  const int32_t number = BkGI32(a.data(), 2);
  BkValue_AssignBool(result, CObjInstance::PerformEvent(self, other, objectIndex, type, number, false));
}

void F_event_user(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  // Wrapping addition: a huge user number names no handler, it must not overflow.
  const auto number = static_cast<int32_t>(static_cast<uint32_t>(BkGI32(a.data(), 0)) + EVENT_NUMBER_USER_BASE);
  Instance_PerformEventSafe(self, other, EVENT_TYPE_OTHER, number);
}

void F_event_perform_async(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t eventType = BkGI32(a.data(), 0);
  const int32_t mapIndex = BkGI32(a.data(), 1);
  HttpReqContext_CreateForAsync(mapIndex, eventType);
}
