// Memory statistics: the snapshot, the usage report and the report of a failed allocation.
#include <cstdio>

#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/memory_internal.h"
#include "runner/value/tracked_heap.h"

namespace {

enum class UsageLine { TotalUsed, Free, Peak };

void PrintUsageLine(UsageLine line, int64_t value) {
  const auto asSigned = static_cast<long long>(value);
  const auto asUnsigned = static_cast<unsigned long long>(value);
  // Megabytes as the report has always shown them: single precision, two decimals.
  const double megabytes = float(value) * (1.0f / 1024.0f) * (1.0f / 1024.0f);
  switch (line) {
    case UsageLine::TotalUsed:
      DebugConsole_Printf("Total memory used = %lld (0x%08llx) bytes %.2fMB\n", asSigned, asUnsigned, megabytes);
      break;
    case UsageLine::Free:
      DebugConsole_Printf("Free memory = %lld (0x%08llx) bytes %.2fMB\n", asSigned, asUnsigned, megabytes);
      break;
    case UsageLine::Peak:
      DebugConsole_Printf("Peak memory used = %lld (0x%08llx) bytes %.2fMB\n", asSigned, asUnsigned, megabytes);
      break;
  }
}

}  // namespace

MemoryStats MemoryManager_GetStats() {
  // Each pool's free count is read under that pool's lock alone, before the heap lock:
  // a pool lock may be followed by the heap lock, never the other way round.
  const int64_t pooledFree = MemoryManager_PoolFreeBytes() + SlotPool_FreeBytes();
  return TrackedHeap_Snapshot(pooledFree);
}

void MemoryManager_ReportStats(const MemoryStats& stats, void (*callback)(void* user, const char* name, int64_t value),
                               void* user, bool quiet) {
  struct Entry {
    UsageLine line;
    const char* name;
    int64_t value;
  };
  const Entry entries[] = {{UsageLine::TotalUsed, "totalUsed", stats.totalUsed},
                           {UsageLine::Free, "free", stats.free},
                           {UsageLine::Peak, "peakUsage", stats.peak}};
  for (const Entry& entry : entries) {
    if (entry.value == 0) continue;
    if (callback != nullptr) callback(user, entry.name, entry.value);
    if (!quiet) PrintUsageLine(entry.line, entry.value);
  }
}

void MemoryManager_ReportUsage(void (*callback)(void* user, const char* name, int64_t value), void* user, bool quiet) {
  MemoryManager_ReportStats(MemoryManager_GetStats(), callback, user, quiet);
}

void MemoryManager_ReportAllocationFailure(size_t size) {
  MemoryManager_ReportStats(MemoryManager_GetStats(), nullptr, nullptr, false);
  char message[1024];
  std::snprintf(message, sizeof message, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                static_cast<unsigned long long>(size));
  ShowRuntimeError("%s", message);
}
