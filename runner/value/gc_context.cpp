// The collector's context stack: the containers that value copies are currently
// writing into, so the write barrier can learn the container of a store it cannot see.
#include "runner/value/gc_context.h"

#include "runner/value/memory.h"
#include "runner/value/value.h"

GCContextStack g_GCContextStack;

// Doubling (0 becomes 1) keeps pushes amortised constant; the array never shrinks,
// since the stack's depth follows the nesting of stores and soon reaches its steady size.
void GCContextStack_Grow() {
  const int32_t capacity = g_GCContextStack.capacity == 0 ? 1 : g_GCContextStack.capacity * 2;
  g_GCContextStack.entries = static_cast<BkObjectBase**>(
      MemoryManager_Realloc(g_GCContextStack.entries, sizeof(BkObjectBase*) * static_cast<size_t>(capacity), __FILE__, __LINE__, true));
  g_GCContextStack.capacity = capacity;
}

// The runtime's name for the barrier copy of a reference payload; one routine serves both.
void BkValue_CopyRefWithBarrier(BkValue& dst, const BkValue& src) { BkValue_CopyRefPayload(dst, src); }

BkValue* BkValue_CopyFresh(BkValue* dst, const BkValue* src) {
  dst->bits = 0;
  dst->kind = src->kind;
  dst->flags = src->flags;
  if (BkValue_HoldsReference(*src))
    BkValue_CopyRefWithBarrier(*dst, *src);
  else
    dst->bits = src->bits;
  return dst;
}
