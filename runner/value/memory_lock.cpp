// "MemoryManagerMutex": the lock under which shared strings are released. Strings are
// released both on the main thread and on the collector thread, and a release is a
// decrement plus, at zero, a free, which must not interleave.
#include <mutex>

#include "runner/value/memory.h"

namespace {
// Constant-initialised, so it exists before the first caller whichever that is.
constinit std::mutex g_MemoryManagerMutex;
}  // namespace

void MemoryManager_InitLock() {}

void MemoryManager_Lock() { g_MemoryManagerMutex.lock(); }

void MemoryManager_Unlock() { g_MemoryManagerMutex.unlock(); }
