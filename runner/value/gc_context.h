// The collector's context stack.
//
// Stores happen deep inside generic value-copy routines that do not know the object
// they write into, yet the write barrier needs that container. So every writer pushes
// the container it is about to store into, and the copy routines give the barrier the
// object on top. A writer with no container pushes null. Pops never go below zero.
#pragma once

#include <cstdint>

class BkObjectBase;
struct BkValue;

struct GCContextStack {
  BkObjectBase** entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern GCContextStack g_GCContextStack;

void GCContextStack_Grow();
inline void GCContextStack_Push(BkObjectBase* object) {
  if (g_GCContextStack.count == g_GCContextStack.capacity) GCContextStack_Grow();
  g_GCContextStack.entries[g_GCContextStack.count++] = object;
}
inline uint32_t GCContextStack_Pop(uint32_t n) {
  const int32_t c = g_GCContextStack.count - static_cast<int32_t>(n);
  g_GCContextStack.count = c > 0 ? c : 0;
  return static_cast<uint32_t>(g_GCContextStack.count);
}
inline void GCContextStack_PopOne() {
  if (g_GCContextStack.count > 0) --g_GCContextStack.count;
}
inline BkObjectBase* GCContextStack_Top() {
  return g_GCContextStack.count > 0 ? g_GCContextStack.entries[g_GCContextStack.count - 1] : nullptr;
}

// Pushes for the lifetime of a scope.
struct GCContextScope {
  explicit GCContextScope(BkObjectBase* object) { GCContextStack_Push(object); }
  ~GCContextScope() { GCContextStack_PopOne(); }
  GCContextScope(const GCContextScope&) = delete;
  GCContextScope& operator=(const GCContextScope&) = delete;
};

// Copies a string, array or struct payload and registers the new reference (a string
// gains a count; an array gains a user under copy-on-write; arrays and structs pass the
// write barrier against the top of this stack). Same rules as BkValue_CopyRefPayload.
void BkValue_CopyRefWithBarrier(BkValue& dst, const BkValue& src);
// Copies into storage that holds nothing: kind and flags, then the payload (reference
// kinds through the barrier copy); returns the destination.
BkValue* BkValue_CopyFresh(BkValue* dst, const BkValue* src);
