// Memory manager.
//
// Every runner allocation goes through here. Requests of up to 512 bytes (rounded up to
// a power of two) and of exactly 16384 bytes come from fixed-size pools (`CBucket`); the
// rest come from the C heap behind a 32-byte tracking header, so that byte statistics
// are exact and free/realloc can tell the two apart. Callers pass their source position;
// it is accepted and not recorded.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

void* MemoryManager_Alloc(size_t size, const char* file, int line, bool zero);
void* MemoryManager_AllocAligned(size_t size, size_t alignment, const char* file, int line);
void* MemoryManager_Realloc(void* block, size_t size, const char* file, int line, bool zero);
void MemoryManager_ReallocStore(void** pointerVariable, size_t size, const char* file, int line);
void MemoryManager_FreeBlock(void* block, bool realloc);
bool MemoryManager_IsOwnBlock(const void* block);
void MemoryManager_EnablePools();

// Thin entry points.
void* MemoryManager_GlobalNew(size_t size);
void* MemoryManager_AllocZeroed(size_t size);
void* MemoryManager_NewNoThrow(size_t size) noexcept;
void MemoryManager_GlobalDelete(void* block);
void MemoryManager_DeleteNoThrow(void* block) noexcept;
void MemoryManager_FreeNoThrow(void* block) noexcept;
void MemoryManager_FreeSized(void* block, size_t size);
void MemoryManager_FreeAny(void* block);
void MemoryManager_Free(void* block);
void* MemoryManager_AllocArray(size_t count, size_t size);
void* MemoryManager_AllocUnzeroed(size_t size);
void* MemoryManager_ReallocZeroed(void* block, size_t size);
char* MemoryManager_StrDup(const char* text);

// "MemoryManagerMutex": guards the release of shared strings, which both the main
// thread and the collector thread perform.
void MemoryManager_Lock();
void MemoryManager_Unlock();
void MemoryManager_InitLock();

struct MemoryStats {
  int64_t totalUsed;
  int64_t free;
  int64_t peak;
};
MemoryStats MemoryManager_GetStats();
// Calls callback(user, name, value) for "totalUsed", "free", "peakUsage" (non-zero values
// only) and, unless quiet, prints the report lines on the debug console.
void MemoryManager_ReportUsage(void (*callback)(void* user, const char* name, int64_t value), void* user, bool quiet);
int64_t MemoryManager_PoolFreeBytes();
// Bytes currently held in tracked heap blocks.
int64_t MemoryManager_TrackedBytes();

#define ZV_ALLOC(size) MemoryManager_Alloc((size), __FILE__, __LINE__, true)
#define ZV_ALLOC_UNZEROED(size) MemoryManager_Alloc((size), __FILE__, __LINE__, false)
#define ZV_REALLOC(block, size) MemoryManager_Realloc((block), (size), __FILE__, __LINE__, true)
#define ZV_FREE(block) MemoryManager_Free(block)

// The pool of 16-byte property slot values that objects keep their members in. Elements
// come uncleared; FreeToPool answers false for an address outside the pool's chunks.
void* SlotPool_AllocFromPool();
bool SlotPool_FreeToPool(void* slot);
int64_t SlotPool_PoolFreeBytes();
// Length of the main thread's unlocked quick list of slot values, kept by its owner so
// that the statistics count those values as free bytes too.
extern std::atomic<int32_t> g_SlotQuickListLength;
// Free slot-value bytes: the pool's and the quick list's.
int64_t SlotPool_FreeBytes();

// The pool of 32 KB stack blocks of the bytecode interpreter: a block aligned to 32 KB,
// cleared when asked, or null when no chunk can be made. FreeBlock answers false for a
// block that is not the pool's (the caller then frees it to the memory manager).
void* VMStackPool_AllocBlock(bool clear);
bool VMStackPool_FreeBlock(void* block);
