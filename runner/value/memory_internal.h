// The memory manager's inner interface: how its files reach each other's parts, and how
// tests look behind the public entry points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/value/memory.h"

class CBucketBase;

// A pool element of the size class that serves `size`, cleared when asked; null when the
// pools are off, no pool serves the size, or the pool cannot grow.
void* MemoryManager_PoolAlloc(size_t size, bool zero);
// The registered pool whose chunk holds the address, or null.
CBucketBase* MemoryManager_FindPool(const void* block);
bool MemoryManager_PoolsEnabled();
// Switches the size-class pools on or off regardless of MemoryManager_EnablePools, which
// acts only once per process. Blocks keep the kind they were made as. For tests only.
void MemoryManager_SetPoolsEnabled(bool enabled);
// CBucketBase::Verify of every pool the manager owns.
void MemoryManager_VerifyPools();

// The usage report of a given snapshot: callback for the non-zero values, and the console
// lines unless quiet.
void MemoryManager_ReportStats(const MemoryStats& stats, void (*callback)(void* user, const char* name, int64_t value),
                               void* user, bool quiet);
// The report of a failed allocation: the usage lines, then the runtime error.
void MemoryManager_ReportAllocationFailure(size_t size);
