// The asynchronous request queue: work that finishes later and then raises an
// asynchronous event with its data (a map container index) in the next frame's async
// step. Only the request that scripts queue themselves (`event_perform_async`, kind 7)
// exists so far; the HTTP and file requests join this queue with their subsystem.
#pragma once

#include <cstdint>

constexpr int32_t ASYNC_REQUEST_KIND_SCRIPT_EVENT = 7;

// Queues a request of kind 7 whose processing yields the data index and raises an
// asynchronous event of that type.
void HttpReqContext_CreateForAsync(int32_t dataIndex, int32_t eventType);

// Raises one asynchronous event with its data: what the frame's async step does.
using AsyncEventRaiser = void (*)(int32_t dataIndex, int32_t eventType, void* user);
// Processes every queued request in queue order, handing each to `raise`; answers how
// many ran. Requests queued while processing wait for the next call.
int32_t AsyncRequests_Process(AsyncEventRaiser raise, void* user);
int32_t AsyncRequests_Pending();
// Drops every queued request (game end, tests).
void AsyncRequests_Clear();
