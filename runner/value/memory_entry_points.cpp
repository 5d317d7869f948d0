// The thin entry points of the memory manager: new, delete and the C-style helpers.
#include <cstring>

#include "runner/value/memory.h"
#include "runner/value/memory_internal.h"

void* MemoryManager_GlobalNew(size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, true); }

void* MemoryManager_AllocZeroed(size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, true); }

void* MemoryManager_NewNoThrow(size_t size) noexcept {
  // The failure report may raise a script exception; this form promises none escapes.
  try {
    return MemoryManager_Alloc(size, __FILE__, __LINE__, true);
  } catch (...) {
    return nullptr;
  }
}

void MemoryManager_GlobalDelete(void* block) { MemoryManager_FreeBlock(block, false); }
void MemoryManager_DeleteNoThrow(void* block) noexcept { MemoryManager_FreeBlock(block, false); }
void MemoryManager_FreeNoThrow(void* block) noexcept { MemoryManager_FreeBlock(block, false); }
void MemoryManager_FreeSized(void* block, size_t) { MemoryManager_FreeBlock(block, false); }
void MemoryManager_FreeAny(void* block) { MemoryManager_FreeBlock(block, false); }
void MemoryManager_Free(void* block) { MemoryManager_FreeBlock(block, false); }

void* MemoryManager_AllocArray(size_t count, size_t size) {
  size_t bytes;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    MemoryManager_ReportAllocationFailure(SIZE_MAX);
    return nullptr;
  }
  return MemoryManager_Alloc(bytes, __FILE__, __LINE__, true);
}

void* MemoryManager_AllocUnzeroed(size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, false); }

void* MemoryManager_ReallocZeroed(void* block, size_t size) {
  return MemoryManager_Realloc(block, size, __FILE__, __LINE__, true);
}

void MemoryManager_ReallocStore(void** pointerVariable, size_t size, const char* file, int line) {
  void* moved = MemoryManager_Realloc(*pointerVariable, size, file, line, true);
  // A failed reallocation keeps the old block, and so does the variable.
  if (moved != nullptr || size == 0) *pointerVariable = moved;
}

char* MemoryManager_StrDup(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t bytes = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(MemoryManager_Alloc(bytes, __FILE__, __LINE__, false));
  if (copy != nullptr) std::memcpy(copy, text, bytes);
  return copy;
}
