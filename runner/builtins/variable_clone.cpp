// Deep copies: variable_clone and the member copy of instance set-up.
//
// A clone walks the value to a depth; below it, values are shared. Three maps live for
// one clone: the clone map (source array record or object -> its clone), so that a value
// reached twice is cloned once and cycles end; the moved-objects map (source object, or
// an array's holder -> the clone's), which the rebinding walk reads; and the visited set
// of that walk. After the copy, every method inside the clone whose bound self was
// cloned is rebound to the clone, so a struct holding a method bound to itself clones
// into a struct whose method is bound to the clone.
#include <vector>

#include "runner/builtins/struct_builtins.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/script/calls.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

constexpr int32_t kDefaultCloneDepth = 128;
constexpr int32_t kMovedMapCapacity = 8;
constexpr int32_t kCloneMapMaxCapacity = 1024;
// Flags a cloned object takes from its source; the collector's own bits stay clear.
constexpr int32_t kClonedObjectFlags = OBJECT_FLAG_WRITABLE | OBJECT_FLAG_NOT_SCRIPT | OBJECT_FLAG_CLASS_NAMED;

int32_t CloneMapCapacity(int32_t depth) {
  int32_t capacity = 8;
  while (capacity < depth && capacity < kCloneMapMaxCapacity) capacity *= 2;
  return capacity;
}

uintptr_t Key(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class CloneState {
 public:
  explicit CloneState(int32_t depth) {
    HashMap_Create(clones_, CloneMapCapacity(depth), HashKeyKind::Pointer);
    HashMap_Create(moved_, kMovedMapCapacity, HashKeyKind::Pointer);
    HashMap_Create(visited_, kMovedMapCapacity, HashKeyKind::Pointer);
  }
  ~CloneState() {
    HashMap_Destroy(clones_);
    HashMap_Destroy(moved_);
    HashMap_Destroy(visited_);
  }
  CloneState(const CloneState&) = delete;
  CloneState& operator=(const CloneState&) = delete;

  // Clones `source` into `out` (fresh storage, unset); `out` stays unset for kinds that
  // are not copied.
  void Clone(const BkValue& source, int32_t depth, BkValue& out);
  // After the copy: no later clone may reuse these records.
  void ForgetClones() { HashMap_Clear(clones_); }
  void NoteMoved(const BkObjectBase* from, BkObjectBase* to) { HashMap_Insert(moved_, Key(from), Key(to)); }
  // The rebinding walk (Fixup_Scriptrefs) over a result, to the same depth.
  void FixupScriptRefs(const BkValue& value, int32_t depth);

 private:
  bool FindClone(const BkValue& source, BkValue& out);
  void CloneArray(const BkValue& source, int32_t depth, BkValue& out);
  void CloneObject(const BkValue& source, int32_t depth, BkValue& out);
  BkObjectBase* NewObjectLike(BkObjectBase* source);
  bool FirstVisit(const void* object);

  HashMap clones_;
  HashMap moved_;
  HashMap visited_;
};

bool CloneState::FindClone(const BkValue& source, BkValue& out) {
  const uint32_t kind = BkValue_Kind(source);
  if ((kind != KIND_ARRAY && kind != KIND_STRUCT) || !source.ptr) return false;
  const HashMapEntry* entry = HashMap_Find(clones_, Key(source.ptr));
  if (!entry) return false;
  BkValue recorded;
  recorded.flags = source.flags;
  recorded.kind = kind;
  recorded.ptr = reinterpret_cast<void*>(entry->value);
  BkValue_InitCopy(out, recorded);
  return true;
}

void CloneState::Clone(const BkValue& source, int32_t depth, BkValue& out) {
  if (FindClone(source, out)) return;
  if (depth < 0) {
    BkValue_InitCopy(out, source);
    return;
  }
  switch (BkValue_Kind(source)) {
    case KIND_UNSET:
      ShowRuntimeError("variable_clone :: argument is unset");
      return;
    case KIND_PTR:
      BkValue_InitCopy(out, source);
      // Only one value may own a native object: the copy points at it without owning it.
      out.flags &= ~VALUE_FLAG_OWNS_POINTER;
      return;
    case KIND_REAL:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      BkValue_InitCopy(out, source);
      return;
    case KIND_ARRAY:
      CloneArray(source, depth, out);
      return;
    case KIND_STRUCT:
      CloneObject(source, depth, out);
      return;
    default:
      return;  // vectors, accessors, null and iterators are not copied
  }
}

void CloneState::CloneArray(const BkValue& source, int32_t depth, BkValue& out) {
  ValueArray* from = source.arr;
  if (!from) {
    BkValue_InitCopy(out, source);
    return;
  }
  ValueArray* to = ValueArray_Create();
  to->ownerTag = g_CurrentArrayOwner;
  out.flags = source.flags;
  out.kind = KIND_ARRAY;
  out.arr = to;
  // Recorded before the elements, so an array that holds itself finds its clone.
  HashMap_Insert(clones_, Key(from), Key(to));
  NoteMoved(from->holder, to->holder);
  for (int32_t i = from->length - 1; i >= 0; --i) {
    ValueHolder element;
    Clone(from->elements[i], depth - 1, element.v);
    ValueArray_StoreElement(out, element.v, to->holder, i);
  }
}

BkObjectBase* CloneState::NewObjectLike(BkObjectBase* source) {
  if (source->objectKind == OBJECT_KIND_STRUCT) {
    BkValue fresh;
    fresh.flags = 0;
    fresh.kind = KIND_STRUCT;
    fresh.obj = StructObject_Alloc(source->memberCountHint, KIND_UNSET, OBJECT_KIND_STRUCT);
    Struct_InitPlainObject(fresh);
    return fresh.obj;
  }
  const auto* from = static_cast<CScriptRef*>(source);
  CScriptRef* to = ScriptRef_CopyUnbound(from);
  BkValue_InitCopy(to->boundSelf, from->boundSelf);
  if (BkValue_Kind(to->boundSelf) == KIND_STRUCT) GC_WriteBarrier(to, to->boundSelf.obj);
  return to;
}

void CloneState::CloneObject(const BkValue& source, int32_t depth, BkValue& out) {
  BkObjectBase* from = source.obj;
  if (!from) {
    ShowRuntimeError("variable_clone(): Trying to clone variable of object type but object pointer is null");
    return;
  }
  if (from->objectKind == OBJECT_KIND_NATIVE_PROTOTYPE) {
    ShowRuntimeError("variable_clone(): Unable to clone a static structure");
    return;
  }
  if (from->objectKind != OBJECT_KIND_STRUCT && from->objectKind != OBJECT_KIND_METHOD) {
    DebugConsole_Get()->Output(
        "variable_clone(): Trying to clone unsupported object type - object will only be shallow copied\n");
    BkValue_InitCopy(out, source);
    return;
  }
  BkObjectBase* to = NewObjectLike(from);
  to->flags = (to->flags & ~kClonedObjectFlags) | (from->flags & kClonedObjectFlags);
  to->className = from->className;
  to->prototype = from->prototype;
  GC_WriteBarrier(to, to->prototype);
  out.flags = source.flags;
  out.kind = KIND_STRUCT;
  out.obj = to;
  HashMap_Insert(clones_, Key(from), Key(to));
  NoteMoved(from, to);
  PropertyTable_ForEach(from, [&](int32_t id, const BkValue* member) {
    if (BkValue_Kind(*member) == KIND_UNSET) return;
    ValueHolder copy;
    Clone(*member, depth - 1, copy.v);
    if (BkValue_Kind(copy.v) != KIND_UNSET) to->SetVariable(id, ARRAY_INDEX_NONE, copy.v);
  });
}

bool CloneState::FirstVisit(const void* object) {
  if (HashMap_Find(visited_, Key(object))) return false;
  HashMap_Insert(visited_, Key(object), Key(object));
  return true;
}

void CloneState::FixupScriptRefs(const BkValue& value, int32_t depth) {
  if (depth < 0) return;
  switch (BkValue_Kind(value)) {
    case KIND_ARRAY: {
      ValueArray* array = value.arr;
      if (!array) {
        ShowRuntimeError("Fixup_Scriptrefs: NULL array pointer");
        return;
      }
      if (!FirstVisit(array->holder)) return;
      for (int32_t i = 0; i < array->length; ++i) FixupScriptRefs(array->elements[i], depth - 1);
      return;
    }
    case KIND_STRUCT: {
      BkObjectBase* object = value.obj;
      if (!object) {
        ShowRuntimeError("Fixup_Scriptrefs: NULL object pointer");
        return;
      }
      if (!FirstVisit(object)) return;
      if (Object_IsMethod(object)) {
        auto* method = static_cast<CScriptRef*>(object);
        if (BkValue_Kind(method->boundSelf) == KIND_STRUCT && method->boundSelf.obj) {
          if (const HashMapEntry* moved = HashMap_Find(moved_, Key(method->boundSelf.obj))) {
            method->boundSelf.obj = reinterpret_cast<BkObjectBase*>(moved->value);
            GC_WriteBarrier(method, method->boundSelf.obj);
          }
        }
      }
      PropertyTable_ForEach(object, [&](int32_t, const BkValue* member) { FixupScriptRefs(*member, depth - 1); });
      return;
    }
    default:
      return;
  }
}

// A member moved into a target directly (not through a copy) passes the barrier here.
void BarrierForMoved(BkObjectBase* target, const BkValue& value) {
  const uint32_t kind = BkValue_Kind(value);
  if (kind == KIND_STRUCT && value.obj) GC_WriteBarrier(target, value.obj);
  if (kind == KIND_ARRAY && value.arr) GC_WriteBarrier(target, value.arr->holder);
}

bool IsInstanceBuiltinOf(BkObjectBase* target, int32_t id) {
  return Object_IsInstance(target) && static_cast<uint32_t>(id) <= 9999 && id < BuiltinVariable_FirstGlobalIndex();
}

}  // namespace

void F_variable_clone(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  int32_t depth = argc > 1 ? BkGI32(a.data(), 1) : kDefaultCloneDepth;
  if (depth < 0) depth = 0;
  CloneState state(depth);
  ValueHolder clone;
  state.Clone(a[0], depth, clone.v);
  state.ForgetClones();
  state.FixupScriptRefs(clone.v, depth);
  // Kinds that are not copied leave the result as it was.
  if (BkValue_Kind(clone.v) != KIND_UNSET) clone.MoveTo(result);
}

void Struct_CopyMembersCloned(BkObjectBase* target, BkObjectBase* source, int32_t depth, ValueRecordSource recordSource) {
  if (!target || !source) return;
  CloneState state(depth);
  // Methods in the source bound to the source itself end up bound to the target.
  state.NoteMoved(source, target);
  std::vector<int32_t> copied;
  PropertyTable_ForEach(source, [&](int32_t id, const BkValue* member) {
    ValueHolder copy;
    if (BkValue_Kind(*member) == KIND_UNSET) {
      copy.v = *member;  // an unset member is copied as it is, without a clone report
    } else {
      state.Clone(*member, depth, copy.v);
    }
    if (IsInstanceBuiltinOf(target, id)) {
      target->SetVariable(id, ARRAY_INDEX_NONE, copy.v);
      return;
    }
    copied.push_back(id);
    BarrierForMoved(target, copy.v);
    if (BkValue* existing = target->FindSlot(id)) {
      copy.MoveTo(*existing);
      existing->flags = member->flags;
      return;
    }
    BkValue* record = recordSource ? recordSource() : SlotPool_Alloc();
    *record = copy.v;
    record->flags = member->flags;
    BkValue_ConstructUnset(copy.v);  // handed over to the record
    if (!target->properties) target->properties = PropertyTable_New(8);
    PropertyTable_Insert(target->properties, id, record);
  });
  state.ForgetClones();
  for (int32_t id : copied)
    if (const BkValue* member = target->FindSlot(id)) state.FixupScriptRefs(*member, depth);
}
