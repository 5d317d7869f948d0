// Argument arrays: a compiled function's own, writable copy of its arguments.
//
// One block holds the pointer table and the values it points at, so a call costs one
// allocation however many parameters it has. Missing parameters read as undefined.
#include <algorithm>

#include "runner/value/array.h"
#include "runner/value/memory.h"

void ArgumentArray_Init(ArgumentArray& arguments, int32_t count, int32_t minimum, BkValue* const* values) {
  const int32_t slots = std::max(count, minimum);
  arguments.count = slots;
  arguments.pointers = nullptr;
  if (slots <= 0) return;
  const size_t pointerBytes = sizeof(BkValue*) * static_cast<size_t>(slots);
  auto* block = static_cast<char*>(ZV_ALLOC(pointerBytes + sizeof(BkValue) * static_cast<size_t>(slots)));
  arguments.pointers = reinterpret_cast<BkValue**>(block);
  auto* storage = reinterpret_cast<BkValue*>(block + pointerBytes);
  for (int32_t i = 0; i < slots; ++i) {
    arguments.pointers[i] = &storage[i];
    storage[i].flags = 0;
    if (i < count)
      BkValue_InitCopy(storage[i], *values[i]);
    else
      BkValue_SetUndefined(storage[i]);
  }
}

void ArgumentArray_Free(ArgumentArray& arguments) {
  for (int32_t i = 0; i < arguments.count; ++i) {
    BkValue_Free(*arguments.pointers[i]);
    BkValue_SetUndefined(*arguments.pointers[i]);
  }
  ZV_FREE(arguments.pointers);
  arguments.pointers = nullptr;
  arguments.count = 0;
}
