// Marking of the object base: what a live object keeps alive.
//
// The live bitmap has one bit per object-table index in 64-bit words; its length is
// counted in words. An index outside it is simply not recorded.
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"

namespace {

void SetLiveBit(uint64_t* liveBitmap, int32_t bitmapLength, int32_t index) {
  if (!liveBitmap || index < 0 || index / 64 >= bitmapLength) return;
  liveBitmap[index / 64] |= uint64_t{1} << (index % 64);
}

}  // namespace

bool BkObjectBase::Mark(uint64_t* liveBitmap, int32_t bitmapLength) {
  // A forced root is scanned although it is older than the generations collected; the
  // flag is good for one call.
  const bool regardless = g_GCMark.markRegardlessOfGeneration;
  g_GCMark.markRegardlessOfGeneration = false;
  if (!regardless && generation > g_GCMark.collectGeneration) return false;
  if (markStamp >= g_GCPassNumber) return false;
  markStamp = g_GCPassNumber;
  ++g_GCMark.markedCount;
  flags &= ~OBJECT_FLAG_DISPOSED;
  SetLiveBit(liveBitmap, bitmapLength, tableIndex);

  PushToMarkList(prototype, false);
  if (properties) {
    for (int32_t i = 0; i < properties->capacity; ++i) {
      const PropertyEntry& e = properties->entries[i];
      if (e.hash != 0) BkValue_MarkReferenced(*e.value, this);
    }
  }
  // The weak references listed here live as long as their target does.
  for (uint32_t i = 0; i < weakRefCount; ++i) PushToMarkList(weakRefs[i], false);
  return true;
}

bool BkObjectBase::MarkSelf(uint64_t* liveBitmap, int32_t bitmapLength) {
  if (markStamp == g_GCPassNumber) return false;
  markStamp = g_GCPassNumber;
  SetLiveBit(liveBitmap, bitmapLength, tableIndex);
  return true;
}

bool BkObjectBase::MarkChildren() {
  if (prototype) prototype->MarkSelf(nullptr, 0);
  if (properties) {
    for (int32_t i = 0; i < properties->capacity; ++i) {
      const PropertyEntry& e = properties->entries[i];
      if (e.hash == 0) continue;
      const uint32_t kind = BkValue_Kind(*e.value);
      if ((kind == KIND_STRUCT || kind == KIND_ACCESSOR) && e.value->obj) e.value->obj->MarkSelf(nullptr, 0);
    }
  }
  return true;
}
