// Object base and property hash.
//
// BkObjectBase is the base of every garbage-collected, script-visible object: plain
// structs, instances, method values, weak references, array holders, the collector's
// root container and the native classes other subsystems expose as structs.
//
// Members live in a property table keyed by variable slot id (never by name once the
// program runs). The table does not hold the values themselves: each member is a 16-byte
// value of its own, so a member's address stays fixed while the table grows, and compiled
// code may hold on to it for the length of a statement. Reads that miss walk the
// prototype chain.
//
// Where member values live. A plain struct record (kind 0) is made with room for
// kInlineSlotCount member values right after the record, in the same pool block. A
// standard struct (literals, `new`, the standard set-up) keeps its first members there:
// making and freeing a small struct then costs one block, and its members share the
// record's cache lines. Members beyond the room, and every member of other objects (and
// of records from StructObject_Alloc), are values from the property-slot pool. Which
// store a member came from is told by its address, so it goes back where it came from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/value/hashmap.h"
#include "runner/value/value.h"

class CWeakRef;
struct ReleaseBatch;

void SlotFreeList_Push(BkValue* slot);

// Object kinds, tested by many builtins.
enum ObjectKind : int32_t {
  OBJECT_KIND_STRUCT = 0,
  OBJECT_KIND_INSTANCE = 1,
  OBJECT_KIND_INTERNAL_ACCESSOR = 2,
  OBJECT_KIND_METHOD = 3,
  OBJECT_KIND_PROPERTY = 4,
  OBJECT_KIND_ARRAY_HOLDER = 5,
  OBJECT_KIND_WEAK_REF = 6,
  OBJECT_KIND_CONTAINER = 7,
  OBJECT_KIND_NATIVE_PROTOTYPE = 29,
  OBJECT_KIND_COUNT = 30,
};

enum ObjectFlags : int32_t {
  OBJECT_FLAG_WRITABLE = 1 << 0,
  OBJECT_FLAG_DISPOSED = 1 << 1,
  OBJECT_FLAG_NOT_SCRIPT = 1 << 2,  // on a method: its function is not a script (also: constructor flag)
  OBJECT_FLAG_CLASS_NAMED = 1 << 3,
  OBJECT_FLAG_ON_MARK_LIST = 1 << 4,
  OBJECT_FLAG_REMEMBERED = 1 << 5,
  OBJECT_FLAG_REMEMBERED_BETWEEN = 1 << 6,
};

// The object-protocol hooks (behaviour in the script-visible object protocol).
using GetOwnMemberHook = void (*)(BkObjectBase* object, BkValue* out, const char* name);
using DeleteMemberHook = void (*)(BkObjectBase* object, BkValue* out, const char* name, bool strict);
using PutMemberHook = int (*)(BkObjectBase* object, const char* name, BkValue* value, bool throwOnRefusal);

// The root class: a virtual destructor and the two member lookups that BkObjectBase fills.
class CObjInstanceBase {
 public:
  virtual ~CObjInstanceBase() = default;
  virtual BkValue* ResolveSlot(int32_t id) = 0;
  virtual BkValue* OwnSlot(int32_t id) = 0;
};

class BkObjectBase : public CObjInstanceBase {
 public:
  PropertyTable* properties = nullptr;  // made on the first lookup that may create
  BkObjectBase* freeListNext = nullptr;
  BkObjectBase* enclosingScope = nullptr;
  BkObjectBase* prototype = nullptr;
  const char* className = nullptr;
  GetOwnMemberHook getOwnMember = nullptr;
  DeleteMemberHook deleteMember = nullptr;
  PutMemberHook putMember = nullptr;
  CWeakRef** weakRefs = nullptr;
  uint32_t weakRefCount = 0;
  int32_t memberCountHint = 0;
  int32_t flags = OBJECT_FLAG_WRITABLE;
  int32_t largestMemberCountHint = 0;
  int32_t markStamp = 0;
  int32_t generation = 0;
  int32_t creationPass = 0;
  int32_t tableIndex = -1;
  int32_t objectKind = OBJECT_KIND_STRUCT;
  uint32_t defaultSlotKind = KIND_UNSET;
  // Bit i set: inline member value i is free to take. Zero on every record without room,
  // and on records whose members are all to come from the property-slot pool.
  uint8_t inlineSlotsFree = 0;

  // Member values a plain struct record has room for after itself (see the top).
  static constexpr int32_t kInlineSlotCount = 8;

  BkObjectBase();
  ~BkObjectBase() override;
  BkObjectBase(const BkObjectBase&) = delete;
  BkObjectBase& operator=(const BkObjectBase&) = delete;

  // Runner objects come from the memory manager's pools.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  // ---- Virtual operations -----------------------------------------------------------
  // Member for reading: own, else the first prototype that has it, else a new own member.
  BkValue* ResolveSlot(int32_t id) override;
  // Own member, created (with the default slot kind) when missing.
  BkValue* OwnSlot(int32_t id) override;
  virtual bool Mark(uint64_t* liveBitmap, int32_t bitmapLength);
  virtual bool MarkSelf(uint64_t* liveBitmap, int32_t bitmapLength);
  virtual bool MarkChildren();
  // Releases the members (main thread), destroys the object where a subclass says so.
  virtual void Free(bool keepSmallTable);
  virtual void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch);
  virtual void DetachWeakRefs();
  virtual BkValue* DisposeMember();

  // ---- Member value storage ----------------------------------------------------------
  // The first inline member value (meaningful for records made with room only).
  BkValue* InlineSlots() { return reinterpret_cast<BkValue*>(reinterpret_cast<char*>(this) + kInlineSlotOffset); }
  bool IsInlineSlot(const BkValue* slot) const {
    const auto offset = reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(this);
    return offset - kInlineSlotOffset < uintptr_t(kInlineSlotCount) * sizeof(BkValue);
  }
  // Gives a member value that has left the table back to its store: an inline one to the
  // record, any other to the main thread's quick list of the property-slot pool.
  void ReleaseSlotStorage(BkValue* slot) {
    if (IsInlineSlot(slot)) {
      inlineSlotsFree |= uint8_t(1u << (slot - InlineSlots()));
      return;
    }
    SlotFreeList_Push(slot);
  }

  // ---- Lookup ---------------------------------------------------------------------------
  BkValue* GetOrCreateOwnSlot(int32_t id) { return OwnSlot(id); }
  // BkObjectBase::OwnSlot for a record known to be a plain one (a struct literal being
  // made): no virtual call, and one probe both looks the id up and finds its place.
  BkValue* LiteralMemberSlot(int32_t id);
  BkValue* FindSlot(int32_t id) const { return properties ? PropertyTable_Find(properties, id) : nullptr; }
  BkValue* GetSlotByName(const char* name);
  BkValue* FindMemberByName(const char* name) const;
  bool HasMember(const char* name) const;
  bool IsWritable() const { return (flags & OBJECT_FLAG_WRITABLE) != 0; }
  int32_t MemberCount() const { return properties ? properties->count : 0; }

  // ---- Native setters: used by builtins to fill result structs ---------------------
  // Each returns the member written, or null when the object is not writable.
  BkValue* SetSlotValue(int32_t id, const BkValue& value, uint32_t valueFlags);
  BkValue* SetSlotInt(int32_t id, int32_t value, uint32_t valueFlags);
  BkValue* SetSlotReal(int32_t id, double value, uint32_t valueFlags);
  BkValue* SetSlotInt64(int32_t id, int64_t value, uint32_t valueFlags);
  BkValue* SetSlotBool(int32_t id, bool value, uint32_t valueFlags);
  BkValue* SetSlotString(int32_t id, const char* text, uint32_t valueFlags);
  BkValue* SetSlotObject(int32_t id, BkObjectBase* object, uint32_t valueFlags);
  BkValue* SetSlotRef(int32_t id, int64_t ref, uint32_t valueFlags);
  BkValue* SetMemberValue(const char* name, const BkValue& value, uint32_t valueFlags);
  BkValue* SetMemberInt(const char* name, int32_t value, uint32_t valueFlags);
  BkValue* SetMemberReal(const char* name, double value, uint32_t valueFlags);
  BkValue* SetMemberInt64(const char* name, int64_t value, uint32_t valueFlags);
  BkValue* SetMemberBool(const char* name, bool value, uint32_t valueFlags);
  BkValue* SetMemberString(const char* name, const char* text, uint32_t valueFlags);
  BkValue* SetMemberObject(const char* name, BkObjectBase* object, uint32_t valueFlags);
  BkValue* SetMemberRef(const char* name, int64_t ref, uint32_t valueFlags);
  BkValue* SetMemberPointer(const char* name, void* pointer, uint32_t valueFlags);

  // Writes a variable (builtin setters, accessors, write barrier); answers success.
  bool SetVariable(int32_t id, int32_t arrayIndex, const BkValue& value);

  // ---- Weak references, disposal, immediate free ----------------------------------
  void AddWeakReference(CWeakRef* weakRef);
  static void CallDetachWeakRefs(BkObjectBase* object) { object->DetachWeakRefs(); }
  static BkValue* CallDisposeMember(BkObjectBase* object) { return object->DisposeMember(); }
  // Frees at once instead of through the collector (temporary structs).
  void FreeImmediately(bool keepSmallTable);
  // Free (slot 6), then releases the record when the class's Free did not: every
  // subclass destroys itself in Free, a record of the base class does not.
  void FreeAndRelease(bool keepSmallTable);
  // The collector-thread form of the same: slot 7, then the record of the base class
  // is released (plain records of kinds 0, 2 and 4 are recycled by the caller instead).
  void FreeOnCollectorThreadAndRelease(bool keepSmallTable, ReleaseBatch* batch);
  // A plain record of kind 0, 2 or 4: recycled through the free lists, not deleted.
  bool IsRecyclableRecord() const;
  // Queues an object for marking once per pass (flag bit 4 guards the queue).
  static void PushToMarkList(BkObjectBase* object, bool force);
  // Releases every member on the main thread and drops the table (or keeps a small one).
  void ReleaseMembers(bool keepSmallTable);
  // The collector-thread form: strings and arrays go to the batch for the main thread.
  void FreePropertiesDeferred(bool keepSmallTable, ReleaseBatch* batch);
  bool FreeInlineMembersDeferred(bool keepSmallTable, ReleaseBatch* batch);

  // Installs the protocol hooks and class name of a native class and links the object
  // to the class's shared prototype, made on first use from the member table.
  struct NativeMember {
    const char* name;
    BuiltinFunction getter;
    BuiltinFunction setter;
  };
  void SetupNativeClass(BkObjectBase** prototypeHolder, const char* className, const char* prototypeClassName,
                        const NativeMember* members, int memberCount);

 public:
  // The record's size with its room, and where the room starts.
  static constexpr size_t kInlineSlotOffset = 128;
  static constexpr size_t kRecordWithRoomBytes = kInlineSlotOffset + kInlineSlotCount * 16;

 protected:
  void DestructBase();
  BkValue* CreateOwnSlot(int32_t id);
  // A fresh member value: an inline one while the record has one free, else from the pool.
  BkValue* TakeSlotStorage();

 private:
  BkValue* AccessorRead(BkValue* member);
};

static_assert(sizeof(BkObjectBase) <= BkObjectBase::kInlineSlotOffset, "the room starts after the record");
static_assert(BkObjectBase::kRecordWithRoomBytes == 256, "a record with its room fills one 256-byte pool element");
static_assert(BkObjectBase::kInlineSlotCount <= 8, "one bit per inline member value");

inline bool Object_IsInstance(const BkObjectBase* o) { return o && o->objectKind == OBJECT_KIND_INSTANCE; }
inline bool Object_IsMethod(const BkObjectBase* o) { return o && o->objectKind == OBJECT_KIND_METHOD; }

// Plain object records: kinds 0, 2 and 4 are recycled through per-kind free lists. The
// members of a record from StructObject_Alloc come from the property-slot pool; a
// standard struct record (kind 0, unset default) keeps its first members in its room.
BkObjectBase* StructObject_Alloc(int32_t memberCountHint, uint32_t defaultSlotKind, int32_t objectKind);
BkObjectBase* StructObject_AllocStandard(int32_t memberCountHint);
void StructObject_DrainFreeLists();

// Records of kinds 0, 2 and 4 that wait for reuse, newest first (one list per kind).
BkObjectBase* StructFreeList_Head(int32_t objectKind);
void StructFreeList_Push(BkObjectBase* object);
// Puts a chain head..tail (linked through freeListNext) in front of the kind's list.
void StructFreeList_Splice(int32_t objectKind, BkObjectBase* head, BkObjectBase* tail);

// Property slot values: an unlocked quick list on the main thread over the locked pool.
// Free slot values are linked through their payload.
BkValue* SlotPool_Alloc();
void SlotQuickList_Splice(BkValue* head, BkValue* tail, int32_t count);
int32_t SlotQuickList_Count();
// Gives every waiting slot value back to the pool (teardown).
void SlotQuickList_Drain();
