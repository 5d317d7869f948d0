// Pass stamps, the Step and Alarm passes, asynchronous dispatch and deferred calls.
#include "runner/instance/step_passes.h"

#include "runner/base/runner_mutex.h"
#include "runner/room/room.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc_context.h"
#include "runner/value/gc.h"
#include "runner/value/value.h"

namespace {

uint64_t g_PassStamp = 0;

// One queued call: the method value and its single argument, each holding a reference.
struct DeferredCall {
  DeferredCall* next = nullptr;
  BkValue method{};
  BkValue argument{};
};

DeferredCall* g_DeferredHead = nullptr;
DeferredCall* g_DeferredTail = nullptr;
int32_t g_DeferredCount = 0;

void DeferredCall_Free(DeferredCall* node) {
  BkValue_Free(node->method);
  BkValue_Free(node->argument);
  delete node;
}

DeferredCall* DeferredCall_PopFront() {
  DeferredCall* node = g_DeferredHead;
  if (!node) return nullptr;
  g_DeferredHead = node->next;
  if (!g_DeferredHead) g_DeferredTail = nullptr;
  --g_DeferredCount;
  return node;
}

void DeferredCall_Run(DeferredCall* node) {
  BkValue result{};
  BkValue_ConstructUnset(result);
  BkValue* args[1] = {&node->argument};
  try {
    CallMethodValue(g_GlobalObject, g_GlobalObject, &result, 1, node->method, args);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
  BkValue_Free(result);
}

// Request threads mark their contexts complete under this lock; the asynchronous
// handlers run while the pass holds it.
Mutex& HttpMutex() {
  static Mutex mutex;
  if (!mutex.IsCreated()) mutex.Create("HttpMutex");
  return mutex;
}

bool IsAsyncSubtype(int32_t subtype) {
  return (subtype >= 60 && subtype <= 64) || (subtype >= 66 && subtype <= 75) || subtype == 80;
}

}  // namespace

// [SECTION] Pass stamps

uint64_t EventPass_CurrentStamp() { return g_PassStamp; }
uint64_t EventPass_NewStamp() { return g_PassStamp++; }

bool EventPass_Visits(const CObjInstance* instance, uint64_t passStamp) {
  return instance->IsActive() && instance->state.creationPassStamp <= passStamp;
}

// [SECTION] Step and alarms

void EventPass_Step(int32_t subtype) {
  const uint64_t stamp = EventPass_NewStamp();
  EventPass_ForEachInstance(EVENT_STEP, subtype, stamp,
                            [&](CObjInstance* instance) { Instance_PerformEventSafe(instance, instance, EVENT_STEP, subtype); });
}

void EventPass_Alarms() {
  const uint64_t stamp = EventPass_NewStamp();
  for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
    EventPass_ForEachInstance(EVENT_ALARM, alarm, stamp, [&](CObjInstance* instance) {
      int32_t& count = instance->state.alarms[alarm];
      if (count >= 0) --count;
      // Only the step that brings it to 0 fires: a 0 set by script becomes -1 silently.
      if (count == 0) Instance_PerformEventSafe(instance, instance, EVENT_ALARM, alarm);
    });
  }
}

// Time sources belong to the effects subsystem, which has none yet.
void EventPass_TimeSources() {}

// [SECTION] Asynchronous results

void EventPass_AsyncResults() {
  MutexLock lock(HttpMutex());
  // A call queued by a running call joins the end of the queue and runs in this pass.
  while (DeferredCall* node = DeferredCall_PopFront()) {
    DeferredCall_Run(node);
    DeferredCall_Free(node);
  }
}

void EventPass_DispatchAsync(int32_t subtype) {
  if (!IsAsyncSubtype(subtype)) return;
  const uint64_t stamp = EventPass_NewStamp();
  // Asynchronous results arrive whatever the room is doing: no room-change refusal.
  EventPass_ForEachInstance(EVENT_OTHER, subtype, stamp, [&](CObjInstance* instance) {
    try {
      Instance_PerformEventWithObject(instance, instance, instance->objectIndex, EVENT_OTHER, subtype);
    } catch (const BkZVKException& exception) {
      HandleUncaughtScriptException(exception.value);
    }
  });
}

// [SECTION] Deferred method calls

void DeferredCall_Push(const BkValue& method, const BkValue& argument) {
  // Queued values point at collectable objects: releasing the roots drops the queue.
  GC_AddReleaseRootsHook(DeferredCall_Clear);
  auto* node = new DeferredCall;
  BkValue_CopyFresh(&node->method, &method);
  BkValue_CopyFresh(&node->argument, &argument);
  if (g_DeferredTail)
    g_DeferredTail->next = node;
  else
    g_DeferredHead = node;
  g_DeferredTail = node;
  ++g_DeferredCount;
}

int32_t DeferredCall_Count() { return g_DeferredCount; }

void DeferredCall_Clear() {
  while (DeferredCall* node = DeferredCall_PopFront()) DeferredCall_Free(node);
}
