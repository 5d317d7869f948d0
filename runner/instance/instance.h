// Instances of game objects, as the object model and variable access see them.
//
// An instance is a collectable object (object kind 1) whose script variables are its
// members; on top of that it has an instance id, the object it was made from and a flags
// word. Instances are roots of the collector while they live: the instance code, not
// reachability, decides when they go.
#pragma once

#include <cstdint>

#include "runner/value/object.h"

struct ObjectRecord;

enum InstanceFlags : uint32_t {
  INSTANCE_FLAG_DESTROYED = 0x1,
  INSTANCE_FLAG_DEACTIVATED = 0x2,
  INSTANCE_FLAG_LIVE = 0x4,
  INSTANCE_FLAG_DEFERRED_DESTROY = 0x100000,
  INSTANCE_FLAG_ROLLBACK_MANAGED = 0x200000,
};
// Active: none of destroyed, deactivated, marked for deferred destruction.
constexpr uint32_t INSTANCE_INACTIVE_MASK = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_DEFERRED_DESTROY;
// Gone: destroyed or marked for deferred destruction (lookups by id accept deactivated ones).
constexpr uint32_t INSTANCE_GONE_MASK = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEFERRED_DESTROY;

constexpr int32_t INSTANCE_ID_BASE = 100000;

class CObjInstance : public BkObjectBase {
 public:
  int32_t instanceId = 0;
  int32_t objectIndex = -1;
  ObjectRecord* object = nullptr;
  uint32_t instanceFlags = INSTANCE_FLAG_LIVE;
  float x = 0.0f;
  float y = 0.0f;

  CObjInstance(float x, float y, int32_t id, int32_t objectIndex, bool flag);
  ~CObjInstance() override;

  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
  // The teardown before the collector hands the instance over (lists, object link),
  // then the weak references that point at it are cleared.
  void DetachWeakRefs() override;

  // Links the instance to its object (object's instance list).
  void SetObjectIndex(int32_t index, bool flag);

  bool IsActive() const { return (instanceFlags & INSTANCE_INACTIVE_MASK) == 0; }
  bool IsGone() const { return (instanceFlags & INSTANCE_GONE_MASK) != 0; }
  bool IsRollbackManaged() const { return (instanceFlags & INSTANCE_FLAG_ROLLBACK_MANAGED) != 0; }

 private:
  void PreFree();
};

inline CObjInstance* Instance_Cast(BkObjectBase* object) {
  return Object_IsInstance(object) ? static_cast<CObjInstance*>(object) : nullptr;
}

// The prototype all instances share (class name "[[Instance]]"), made on first use.
BkObjectBase* InstancePrototype_Get();

// Instance ids run from 100000 up to this counter.
extern int32_t LastInstanceId;

// Makes an instance of the object with the next instance id: linked to its object,
// entered in the id map and the current room's list, and made a collector root.
CObjInstance* Instance_Create(int32_t objectIndex);
// The instance with that id (whatever its flags), null when none.
CObjInstance* Instance_FindById(int32_t id);
// Takes an instance out of the current room's list and both instance collections.
void Instance_RemoveFromGlobalLists(CObjInstance* instance);
// Destroys every instance Instance_Create made (end of a game, test teardown).
void Instance_DestroyAll();
