// Garbage-collected object classes of the object model itself: method values, weak
// references, array holders and the collector's object container. Each fixes an object
// kind and overrides some of the virtual operations of BkObjectBase.
#pragma once

#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"

// A method value: a script or builtin function with its bound self.
class CScriptRef : public BkObjectBase {
 public:
  void* scriptRecord = nullptr;         // a function that runs as bytecode
  BuiltinFunction builtin = nullptr;    // a builtin of the builtin signature
  CompiledFunction compiled = nullptr;  // a compiled script function
  BkValue scopeValue;                   // unset at construction
  BkValue boundSelf;                    // struct kind when bound
  BkObjectBase* staticObject = nullptr; // the function's static struct, kept alive by the method
  void* reserved[2] = {nullptr, nullptr};
  const char* functionName = nullptr;
  int32_t extensionCallIndex = -1;
  // Set on function objects that `new` may construct through.
  void (*constructorHook)(BkValue& result, BkObjectBase* function, BkObjectBase* self, int argc, BkValue* args) = nullptr;
  // The instance test of function objects: 1 true, 0 false, 2 not an object.
  int (*hasInstance)(BkObjectBase* function, const BkValue& value) = nullptr;

  CScriptRef(int32_t memberCountHint, uint32_t defaultSlotKind);
  ~CScriptRef() override;
  bool Mark(uint64_t* liveBitmap, int32_t bitmapLength) override;
  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
};

// A new method object running what `from` runs (its code, scope, static struct and
// object hooks), with its bound self left unset for the caller to set.
CScriptRef* ScriptRef_CopyUnbound(const CScriptRef* from);

// A weak reference: its "ref" member reads the target, or undefined once it died.
class CWeakRef : public BkObjectBase {
 public:
  BkObjectBase* target = nullptr;
  CWeakRef();
  // The target, or null once it died: also while a sweep that found it dead has not
  // reached it yet. Every reader of the target asks here.
  BkObjectBase* LiveTarget() const { return GC_IsAwaitingSweep(target) ? nullptr : target; }
  void SetTarget(BkObjectBase* object);
  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
  void DetachWeakRefs() override;  // also unlinks itself from its target
};

// The collectable holder of an array record: what the collector sees of an array.
class GCArrayThing : public BkObjectBase {
 public:
  ValueArray array{};
  GCArrayThing();
  ~GCArrayThing() override;
  bool Mark(uint64_t* liveBitmap, int32_t bitmapLength) override;
  // Queues what the elements from `from` on reference, a slice at a time: the rest goes
  // back on the mark list, so a long array is marked between the pass's clock checks.
  void MarkElementsFrom(int32_t from);
  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
  void ReleaseElements();
};

// A collectable set of objects; the collector's root container is one.
class GCObjectContainer : public BkObjectBase {
 public:
  HashMap objects{};
  GCObjectContainer();
  ~GCObjectContainer() override;
  bool Mark(uint64_t* liveBitmap, int32_t bitmapLength) override;
  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
};

// The shared prototype of every method value, made on first use (method prototype
// module). A method value made while it is being made gets no prototype from here.
BkObjectBase* MethodPrototype_Get();

// Getter of a weak reference's "ref" member.
void WeakRef_GetTarget(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
// Registers a new object with the collector: object table, generation, creation pass.
void GC_RegisterNewObject(BkObjectBase* object);
