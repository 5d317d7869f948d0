// Reference handling, constructors and typed assignments of dynamic values.
#include "runner/value/value.h"

#include "runner/value/gc_context.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/shared_string.h"
#include "runner/value/variables.h"

void BkValue_ReleaseRef(BkValue& v) {
  switch (v.kind & KIND_MASK) {
    case KIND_STRING:
      if (v.str) SharedString_Release(v.str);
      v.str = nullptr;
      break;
    case KIND_ARRAY:
      // The collector frees arrays; the count only steers copy-on-write, and the payload
      // keeps the record so a following undefined can report the dropped holder.
      if (g_CopyOnWriteEnabled && v.arr) {
        --v.arr->refCount;
        if (v.arr->ownerTag == 0) v.arr->ownerTag = g_CurrentArrayOwner;
      }
      break;
    case KIND_PTR:
      if ((v.flags & VALUE_FLAG_OWNS_POINTER) && v.ptr) delete static_cast<BkNativeObject*>(v.ptr);
      break;
    default:
      break;
  }
}

void BkValue_CopyRefPayload(BkValue& dst, const BkValue& src) {
  switch (src.kind & KIND_MASK) {
    case KIND_STRING:
      dst.str = src.str;
      if (src.str) ++src.str->refCount;
      break;
    case KIND_ARRAY:
      dst.arr = src.arr;
      if (src.arr) {
        if (g_CopyOnWriteEnabled) {
          ++src.arr->refCount;
          if (src.arr->ownerTag == 0) src.arr->ownerTag = g_CurrentArrayOwner;
        }
        GC_WriteBarrier(GCContextStack_Top(), src.arr->holder);
      }
      break;
    case KIND_STRUCT:
      dst.obj = src.obj;
      if (src.obj) GC_WriteBarrier(GCContextStack_Top(), src.obj);
      break;
    default:
      dst.bits = src.bits;
      break;
  }
}

void BkValue_NoteDropped(uint32_t oldKind, uint64_t payload) {
  if (payload == 0) return;
  if (oldKind == KIND_ARRAY) {
    GC_NoteDroppedReference(reinterpret_cast<ValueArray*>(payload)->holder);
  } else {
    GC_NoteDroppedReference(reinterpret_cast<BkObjectBase*>(payload));
  }
}

void BkValue_ConstructNewStruct(BkValue& v) {
  v.kind = KIND_STRUCT;
  v.obj = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
}

void BkValue_ConstructNewMethod(BkValue& v) {
  v.kind = KIND_STRUCT;
  v.obj = new CScriptRef(0, KIND_UNSET);
}

void BkValue_AssignStruct(BkValue& v, BkObjectBase* o) {
  BkValue_Free(v);
  v.kind = KIND_STRUCT;
  v.obj = o;
  GC_WriteBarrier(GCContextStack_Top(), o);
}

void BkValue_AssignAssetRef(BkValue& v, uint32_t packedAsset) {
  BkValue_Free(v);
  const uint32_t assetType = packedAsset >> 24;
  int32_t refType;
  if (assetType == 14)
    refType = REFTYPE_INSTANCE;
  else if (assetType == 15)
    refType = REFTYPE_PARTICLE_SYSTEM_INSTANCE;
  else
    refType = REFTYPE_OBJECT + static_cast<int32_t>(assetType);
  BkValue_ConstructRef(v, refType, static_cast<int32_t>(packedAsset & 0xFFFFFF));
}

BkObjectBase* BkValue_GetObject(const BkValue& v) {
  // The whole kind word is compared here, not its low 24 bits.
  switch (v.kind) {
    case KIND_STRUCT:
      return v.obj;
    case KIND_REF:
      if (BkValue_RefType(v) != REFTYPE_OBJECT && BkValue_RefType(v) != REFTYPE_INSTANCE) return nullptr;
      [[fallthrough]];
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      return Instance_FindByIdOrObject(static_cast<int32_t>(BkValue_ToInt64(v)));
    default:
      return nullptr;
  }
}
