// "MemoryManagerMutex": the lock under which shared strings are released. Strings may be
// released on more than one thread, and a release is a decrement plus, at zero, a free,
// which must not interleave. Every string release takes it, so it is the slim lock
// (uncontended: one compare-and-swap to enter, one store to leave), not a system mutex.
#include "runner/value/memory.h"
#include "runner/value/slim_lock.h"

namespace {
// Constant-initialised, so it exists before the first caller whichever that is.
constinit SlimLock g_MemoryManagerMutex;
}  // namespace

void MemoryManager_InitLock() {}

void MemoryManager_Lock() { g_MemoryManagerMutex.lock(); }

void MemoryManager_Unlock() { g_MemoryManagerMutex.unlock(); }
