// Event dispatch: running an object's event handler on an instance.
//
// An object's handler map already holds the handlers it inherits (object_table.h), so
// dispatch is one lookup. While a handler runs, the current event (CurrentEvent(),
// runner_globals.h) names its type, subtype and owner: the object whose data defined it,
// which for an inherited handler is the ancestor, so `event_inherited` climbs from there.
// Handlers nest (an event may perform another) up to EVENT_DISPATCH_MAX_DEPTH.
#pragma once

#include <cstdint>

#include "runner/instance/event_types.h"
#include "runner/value/value.h"

class CObjInstance;

// The "other" event type; its numbers 10 to 25 are the user events 0 to 15.
constexpr int32_t EVENT_TYPE_OTHER = EVENT_OTHER;
constexpr int32_t EVENT_NUMBER_USER_BASE = EVENT_OTHER_USER0;
// Nested handlers beyond this many are refused (a loop of events performing each other).
constexpr int32_t EVENT_DISPATCH_MAX_DEPTH = 32;

// Handlers now running, one inside another (0 between frames).
int32_t Event_Depth();

// CObjInstance::PerformEvent (declared on the instance record) with the instance's own
// object and not forced; a script exception escaping the handler goes to the
// uncaught-exception handling. False for a null instance.
bool Instance_PerformEventSafe(BkObjectBase* instance, BkObjectBase* other, int32_t eventType, int32_t eventNumber);
// Runs the object's handler with the depth limit and the current event, without the
// room and room-change guards (the asynchronous event pass).
bool Instance_PerformEventWithObject(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex,
                                     int32_t eventType, int32_t eventNumber);
// What Room_PerformEventOnAll does for each active instance: its own object's handler,
// with self and other the instance, nothing while a room change is pending.
void Event_PerformOnRoomInstance(CObjInstance* instance, int32_t eventType, int32_t eventNumber);
// Makes Room_PerformEventOnAll dispatch through Event_PerformOnRoomInstance.
void EventDispatch_Install();

// ---- Handlers set by code rather than the data file (tests, tools) ----------------------
// Gives the object its own handler for the event (replacing one it has) and recomputes
// what every object inherits.
void ObjectEvents_SetHandler(int32_t objectIndex, int32_t eventType, int32_t eventNumber, CompiledEvent handler);
// Drops every object's handlers.
void ObjectEvents_Clear();
