// The per-step event passes that the update raises in its stages: Begin Step, Step and
// End Step, alarms, timelines, time sources, boundaries and the asynchronous results.
//
// A pass visits only objects that have a handler for its event, in ascending object
// index, and of each object its own instances in list order. Every pass takes a new
// pass stamp; an instance made after the pass began carries a later stamp and is
// skipped, so an instance created by a Step handler gets its first Step next frame.
#pragma once

#include <cstdint>

#include "runner/instance/event_types.h"

class BkObjectBase;
class CObjInstance;
struct BkValue;

// ---- Pass stamps ----------------------------------------------------------------------------
// The counter's value now (what a new instance records).
uint64_t EventPass_CurrentStamp();
// Reads the counter and advances it: the stamp of a pass that starts now.
uint64_t EventPass_NewStamp();
// Live (not dead, deactivated or waiting for a deferred destroy) and made before the
// pass with that stamp began.
bool EventPass_Visits(const CObjInstance* instance, uint64_t passStamp);
// Calls visit(instance) for each instance a pass of event (type, subtype) reaches: the
// own instances of each object in that event's object list (object_lists.h).
template <typename Visit>
void EventPass_ForEachInstance(int32_t type, int32_t subtype, uint64_t passStamp, Visit&& visit);

// ---- Passes -----------------------------------------------------------------------------------
// Step event (type 3) with subtype EVENT_STEP_NORMAL, EVENT_STEP_BEGIN or EVENT_STEP_END
// (event_types.h).
void EventPass_Step(int32_t subtype);
// Counts alarms down and raises Alarm i when one reaches 0.
void EventPass_Alarms();
// Runs the moments that the running timelines pass over.
void EventPass_Timelines();
// Advances the time sources (none exist yet: does nothing).
void EventPass_TimeSources();
// Outside Room and Intersect Boundary (views: see step_passes_boundaries.cpp).
void EventPass_Boundaries();
// Runs the queued deferred method calls (the request results come later).
void EventPass_AsyncResults();
// Raises one asynchronous Other event (subtypes 60-64, 66-75 and 80; others do nothing).
void EventPass_DispatchAsync(int32_t subtype);

// ---- Deferred method calls --------------------------------------------------------------------
// Queues a call of `method` with one argument, run by the next asynchronous-results pass
// with the global object as self and other.
void DeferredCall_Push(const BkValue& method, const BkValue& argument);
int32_t DeferredCall_Count();
// Drops every queued call without running it (teardown).
void DeferredCall_Clear();

#include "runner/instance/step_passes_inline.h"
