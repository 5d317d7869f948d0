// The asynchronous request queue.
#include "runner/script/async_requests.h"

#include <vector>

namespace {

struct AsyncRequest {
  int32_t kind;
  int32_t dataIndex;
  int32_t eventType;
};

std::vector<AsyncRequest> g_Queue;

}  // namespace

void HttpReqContext_CreateForAsync(int32_t dataIndex, int32_t eventType) {
  g_Queue.push_back(AsyncRequest{ASYNC_REQUEST_KIND_SCRIPT_EVENT, dataIndex, eventType});
}

int32_t AsyncRequests_Process(AsyncEventRaiser raise, void* user) {
  std::vector<AsyncRequest> batch;
  batch.swap(g_Queue);
  for (const AsyncRequest& request : batch)
    if (raise) raise(request.dataIndex, request.eventType, user);
  return static_cast<int32_t>(batch.size());
}

int32_t AsyncRequests_Pending() { return static_cast<int32_t>(g_Queue.size()); }

void AsyncRequests_Clear() {
  g_Queue.clear();
  g_Queue.shrink_to_fit();
}
