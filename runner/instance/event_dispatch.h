// Event dispatch: running an object's event handler on an instance.
//
// Handlers belong to objects and are inherited: an object without a handler of its own
// for an event uses its nearest ancestor's. While a handler runs, the current event
// (CurrentEvent(), runner_globals.h) names it: the owning object, the event type and
// number, so `event_inherited` can continue the lookup above the owner.
// Dispatch nests (an event may perform another) up to a fixed depth.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// The "other" event type; its numbers 10 to 25 are the user events 0 to 15.
constexpr int32_t EVENT_TYPE_OTHER = 7;
constexpr int32_t EVENT_NUMBER_USER_BASE = 10;
// Deeper nested dispatches are refused (a loop of events performing each other).
constexpr int32_t EVENT_DISPATCH_MAX_DEPTH = 32;

// The handler table: what loading the game data fills from the objects' event code.
void ObjectEvents_SetHandler(int32_t objectIndex, int32_t eventType, int32_t eventNumber, CompiledEvent handler);
// The handler found in the object or its nearest ancestor, null when none; `owner`
// receives the index of the object that holds it.
CompiledEvent ObjectEvents_Find(int32_t objectIndex, int32_t eventType, int32_t eventNumber, int32_t* owner);
void ObjectEvents_Clear();

// CObjInstance::PerformEvent (declared on the instance record) with the instance's own
// object as the start of the lookup; a script exception thrown by the event goes to the
// uncaught-exception handling. False for a null instance.
bool Instance_PerformEventSafe(BkObjectBase* instance, BkObjectBase* other, int32_t eventType, int32_t eventNumber);
