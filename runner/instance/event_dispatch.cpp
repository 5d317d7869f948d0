// CObjInstance::PerformEvent and its guards, the nesting depth and the current event.
#include "runner/instance/event_dispatch.h"

#include <utility>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/room/room_state.h"
#include "runner/base/runtime_error.h"
#include "runner/instance/lifecycle.h"

namespace {

int32_t g_EventDepth = 0;

// One level of nesting and the current event of the running handler; both are put back
// on every exit, a script exception included.
class HandlerScope {
 public:
  HandlerScope(const CEvent& handler, int32_t type, int32_t subtype) : saved_(CurrentEvent()) {
    CurrentEventState& current = CurrentEvent();
    current.type = type;
    current.number = subtype;
    current.objectIndex = handler.owner;
  }
  ~HandlerScope() { CurrentEvent() = saved_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  CurrentEventState saved_;
};

class DepthScope {
 public:
  DepthScope() { ++g_EventDepth; }
  ~DepthScope() { --g_EventDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// The lookup, the depth limit, the current event and the run: what every dispatch shares.
// Always true: neither a missing handler nor a refused nesting level stops the caller.
bool RunObjectHandler(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype) {
  const ObjectRecord* record = Object_GetRecord(objectIndex);
  const CEvent* handler = record ? record->FindEvent(type, subtype) : nullptr;
  if (!handler) return true;
  DepthScope depth;
  if (g_EventDepth > EVENT_DISPATCH_MAX_DEPTH) {
    ShowRuntimeError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    return true;
  }
  HandlerScope scope(*handler, type, subtype);
  handler->Execute(self, other);
  return true;
}

bool CurrentRoomPersistent() {
  const CRoom* room = CurrentRoom_Get();
  return room && room->persistent;
}

// While a room change waits, only events that set up or tear down instances still run,
// and only for instances that outlive the room.
bool RoomChangeAllows(const CObjInstance& instance, int32_t type) {
  if (!RoomChange_IsPending()) return true;
  if (!(instance.instanceFlags & INSTANCE_FLAG_PERSISTENT) && !CurrentRoomPersistent()) return false;
  return type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER ||
         type == EVENT_PRE_CREATE;
}

}  // namespace

int32_t Event_Depth() { return g_EventDepth; }

bool CObjInstance::PerformEvent(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex, int32_t eventType,
                                int32_t eventNumber, bool forced) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("Attempt to dispatch event on non-instance object");
    return false;
  }
  if (!Room_GetActiveInstances()) return false;
  if (eventType == EVENT_CLEAN_UP) {
    // After a suppressed error the instance's state is suspect: no clean-up code runs.
    if (g_ErrorPending || !(instance->instanceFlags & INSTANCE_FLAG_CREATED)) return false;
  } else if (!forced && !(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) &&
             !RoomChangeAllows(*instance, eventType)) {
    return false;
  }
  return RunObjectHandler(self, other, objectIndex, eventType, eventNumber);
}

bool Instance_PerformEventWithObject(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex,
                                     int32_t eventType, int32_t eventNumber) {
  return RunObjectHandler(self, other, objectIndex, eventType, eventNumber);
}

bool Instance_PerformEventSafe(BkObjectBase* instance, BkObjectBase* other, int32_t eventType, int32_t eventNumber) {
  if (!instance) return false;
  const CObjInstance* asInstance = Instance_Cast(instance);
  const int32_t objectIndex = asInstance ? asInstance->objectIndex : -1;
  try {
    return CObjInstance::PerformEvent(instance, other, objectIndex, eventType, eventNumber, false);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
    return false;
  }
}

void Event_PerformOnRoomInstance(CObjInstance* instance, int32_t eventType, int32_t eventNumber) {
  if (RoomChange_IsPending() || !instance->IsActive()) return;
  CObjInstance::PerformEvent(instance, instance, instance->objectIndex, eventType, eventNumber, false);
}

void EventDispatch_Install() { Room_SetEventHandler(Event_PerformOnRoomInstance); }

// ---- Handlers set by code ----------------------------------------------------------------

namespace {

// Objects made by code get handlers after they are linked, so what each object inherits
// is recomputed, as loading computes it: every map is rebuilt from the handlers the
// object defined itself (in the order it defined them: a key given twice keeps the later
// one), then inherits, then has its Collision handlers expanded to the descendants of the
// objects they name. Dispatch and the collision pass then find every handler with one
// lookup, whichever way it was set.
void RecomputeInheritance() {
  Object_ForEach([](ObjectRecord* record) {
    record->events.Clear();
    for (size_t i = 0; i < record->ownEvents.size(); ++i)
      record->events.Insert(record->ownKeys[i], record->ownEvents[i].get());
    record->flags &= ~OBJECT_RECORD_COLLISIONS_EXPANDED;
  });
  Object_ForEach([](ObjectRecord* record) { record->InheritEvents(); });
  Object_ForEach([](ObjectRecord* record) { record->ExpandCollisionEvents(); });
}

}  // namespace

void ObjectEvents_SetHandler(int32_t objectIndex, int32_t eventType, int32_t eventNumber, CompiledEvent handler) {
  ObjectRecord* record = Object_GetRecord(objectIndex);
  if (!record) return;
  record->AddEvent(eventType, eventNumber)->code = handler;
  RecomputeInheritance();
}

void ObjectEvents_Clear() {
  Object_ForEach([](ObjectRecord* record) {
    record->events.Clear();
    record->ownEvents.clear();
    record->ownKeys.clear();
  });
}
