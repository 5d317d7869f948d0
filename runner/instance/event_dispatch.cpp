// The handler table, the current event and CObjInstance::PerformEvent.
#include "runner/instance/event_dispatch.h"

#include <unordered_map>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/script/runtime.h"

namespace {

struct EventKey {
  int32_t objectIndex;
  int32_t type;
  int32_t number;
  bool operator==(const EventKey&) const = default;
};

struct EventKeyHash {
  size_t operator()(const EventKey& k) const {
    uint64_t h = static_cast<uint32_t>(k.objectIndex);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.type);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.number);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// Never destroyed: handlers may be looked up by code running at exit.
std::unordered_map<EventKey, CompiledEvent, EventKeyHash>& Handlers() {
  static auto* handlers = new std::unordered_map<EventKey, CompiledEvent, EventKeyHash>;
  return *handlers;
}

// Parent chains come from game data; a cycle must not hang a lookup.
constexpr int kMaxParentDepth = 1000;

int32_t g_DispatchDepth = 0;

// The current event while a handler runs, restored on every exit (a script exception too).
class DispatchScope {
 public:
  DispatchScope(int32_t owner, int32_t type, int32_t number) : saved_(CurrentEvent()) {
    CurrentEventState& current = CurrentEvent();
    current.objectIndex = owner;
    current.type = type;
    current.number = number;
    ++g_DispatchDepth;
  }
  ~DispatchScope() {
    CurrentEvent() = saved_;
    --g_DispatchDepth;
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  CurrentEventState saved_;
};

}  // namespace

void ObjectEvents_SetHandler(int32_t objectIndex, int32_t eventType, int32_t eventNumber, CompiledEvent handler) {
  const EventKey key{objectIndex, eventType, eventNumber};
  if (handler)
    Handlers()[key] = handler;
  else
    Handlers().erase(key);
}

CompiledEvent ObjectEvents_Find(int32_t objectIndex, int32_t eventType, int32_t eventNumber, int32_t* owner) {
  const auto& handlers = Handlers();
  int32_t index = objectIndex;
  for (int depth = 0; depth < kMaxParentDepth && !handlers.empty(); ++depth) {
    const ObjectRecord* record = Object_GetRecord(index);
    if (!record) break;
    auto it = handlers.find(EventKey{index, eventType, eventNumber});
    if (it != handlers.end()) {
      if (owner) *owner = index;
      return it->second;
    }
    index = record->parentIndex;
  }
  if (owner) *owner = -1;
  return nullptr;
}

void ObjectEvents_Clear() { Handlers().clear(); }

bool CObjInstance::PerformEvent(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex, int32_t eventType,
                                int32_t eventNumber, bool /*flag*/) {
  if (!Object_IsInstance(self)) {
    ShowRuntimeError("Attempt to dispatch event on non-instance object");
    return false;
  }
  if (!Room_GetActiveInstances()) return false;
  if (g_DispatchDepth >= EVENT_DISPATCH_MAX_DEPTH) {
    ShowRuntimeError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    return false;
  }
  int32_t owner = -1;
  const CompiledEvent handler = ObjectEvents_Find(objectIndex, eventType, eventNumber, &owner);
  if (!handler) return true;
  DispatchScope scope(owner, eventType, eventNumber);
  handler(self, other);
  return true;
}

bool Instance_PerformEventSafe(BkObjectBase* instance, BkObjectBase* other, int32_t eventType, int32_t eventNumber) {
  if (!instance) return false;
  const CObjInstance* asInstance = Instance_Cast(instance);
  const int32_t objectIndex = asInstance ? asInstance->objectIndex : -1;
  try {
    return CObjInstance::PerformEvent(instance, other, objectIndex, eventType, eventNumber, false);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
}
