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
struct InstancePhysicsBody;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// Path and timeline playback of an instance, made on the first write that needs it.
struct PathTimelineState {
  int32_t pathIndex = -1;
  float pathPosition = 0.0f;
  float pathPositionPrevious = 0.0f;
  float pathSpeed = 0.0f;
  float pathScale = 0.0f;
  float pathOrientation = 0.0f;
  int32_t pathEndAction = 0;
  int32_t pathReserved[2] = {0, 0};
  int32_t timelineIndex = -1;
  int32_t timelineReserved = 0;
  float timelinePosition = 0.0f;
  float timelineSpeed = 1.0f;
};

// The engine-side state that scripts reach through builtin variables (x and y live on
// the instance itself). Floats are 32-bit on purpose: scripts observe the narrowing.
struct InstanceState {
  float xprevious = 0.0f, yprevious = 0.0f, xstart = 0.0f, ystart = 0.0f;
  float hspeed = 0.0f, vspeed = 0.0f, direction = 0.0f, speed = 0.0f;
  float friction = 0.0f, gravity = 0.0f, gravityDirection = 270.0f;
  float depth = 0.0f;
  float imageIndex = 0.0f;
  float pendingFrameAdvance = 0.0f;  // frames a wrap of the image index added or removed
  float imageSpeed = 1.0f;
  float imageXScale = 1.0f, imageYScale = 1.0f, imageAngle = 0.0f, imageAlpha = 1.0f;
  uint32_t imageBlend = 0xFFFFFF;
  int32_t spriteIndex = -1;
  int32_t maskIndex = -1;  // -1: the sprite's own mask is used
  int32_t layerId = -1;
  int32_t alarms[INSTANCE_ALARM_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float bboxLeft = 0.0f, bboxTop = 0.0f, bboxRight = 0.0f, bboxBottom = 0.0f;
  float lastFrameCount = -1.0f;  // sprite frame count when the image index was last read
  BkObjectBase* sequenceInstance = nullptr;  // the sequence driving the instance, not owned
  InstancePhysicsBody* physicsBody = nullptr;  // owned by the room's physics world
  PathTimelineState* pathTimeline = nullptr;  // owned
};

enum InstanceFlags : uint32_t {
  INSTANCE_FLAG_DESTROYED = 0x1,
  INSTANCE_FLAG_DEACTIVATED = 0x2,
  INSTANCE_FLAG_LIVE = 0x4,
  INSTANCE_FLAG_BBOX_DIRTY = 0x8,
  INSTANCE_FLAG_VISIBLE = 0x10,
  INSTANCE_FLAG_SOLID = 0x20,
  INSTANCE_FLAG_PERSISTENT = 0x40,
  INSTANCE_FLAG_ON_LAYER = 0x400,
  INSTANCE_FLAG_TIMELINE_RUNNING = 0x800,
  INSTANCE_FLAG_TIMELINE_LOOP = 0x1000,
  INSTANCE_FLAG_SIMPLE_DRAW = 0x4000,
  INSTANCE_FLAG_IN_COLLISION_TREE = 0x8000,
  INSTANCE_FLAG_IN_SEQUENCE = 0x20000,
  INSTANCE_FLAG_DEFERRED_DESTROY = 0x100000,
  INSTANCE_FLAG_ROLLBACK_MANAGED = 0x200000,
  INSTANCE_FLAG_DRAWN_BY_SEQUENCE = 0x1000000,
  // Collision space 1: on a user-interface layer of either kind.
  INSTANCE_FLAG_COLLISION_SPACE_1 = 0x2000000,
  // Collision space 2: on a screen-space user-interface layer (set with space 1).
  INSTANCE_FLAG_COLLISION_SPACE_2 = 0x4000000,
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
  InstanceState state;

  CObjInstance(float x, float y, int32_t id, int32_t objectIndex, bool flag);
  ~CObjInstance() override;

  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
  // The teardown before the collector hands the instance over (lists, object link),
  // then the weak references that point at it are cleared.
  void DetachWeakRefs() override;

  // Links the instance to its object (object's instance list).
  void SetObjectIndex(int32_t index, bool flag);
  // Runs the handler of an event on `self`, looked up from `objectIndex` up the parent
  // chain; false when there is no room or the event is filtered out (event_dispatch.cpp).
  static bool PerformEvent(BkObjectBase* self, BkObjectBase* other, int32_t objectIndex, int32_t eventType,
                           int32_t eventNumber, bool flag);

  // ---- Builtin state (instance_state.cpp) ---------------------------------------------
  // Each setter keeps the derived values (direction and speed, the bounding box, the
  // collision-tree entry) consistent with the field it writes.
  void SetPosition(float newX, float newY);
  void SetHSpeed(float value);
  void SetVSpeed(float value);
  void SetSpeed(float value);
  void SetDirection(float value);
  // hspeed and vspeed from speed and direction.
  void UpdateVelocityFromSpeed();
  // direction and speed from hspeed and vspeed.
  void UpdateSpeedFromVelocity();
  // Stores alarm `index` (0 to 11; other indices are ignored).
  void SetAlarm(int32_t index, int32_t value);
  void SetSpriteIndex(int32_t sprite);
  void SetMaskIndex(int32_t sprite);
  void SetImageXScale(float value);
  void SetImageYScale(float value);
  void SetImageAngle(float degrees);
  void UpdateSimpleDrawFlag();
  // Recomputes the bounding box from the mask or sprite, scale, angle and position and
  // clears the out-of-date flag.
  void ComputeBoundingBox(bool updateTree);
  // Moves the instance's collision-tree entry after its bounds changed (entering the tree).
  void RefreshSpatialEntry();
  // Takes the instance out of its collision tree; safe to call twice.
  void RemoveFromCollisionTree();
  // The path-and-timeline record, made on first use.
  PathTimelineState& PathTimeline();
  void SetPathPosition(float value);
  void SetPathPositionPrevious(float value);
  void MarkBoundsDirty() { instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY; }
  void SetFlag(uint32_t bit, bool on) {
    if (on)
      instanceFlags |= bit;
    else
      instanceFlags &= ~bit;
  }

  bool IsActive() const { return (instanceFlags & INSTANCE_INACTIVE_MASK) == 0; }
  bool IsGone() const { return (instanceFlags & INSTANCE_GONE_MASK) != 0; }
  bool IsRollbackManaged() const { return (instanceFlags & INSTANCE_FLAG_ROLLBACK_MANAGED) != 0; }

 private:
  void PreFree();
  // Set once PreFree has run on the main thread: the destructor may run on the GC
  // Thread, where the room lists, id map and object lists must not be touched.
  bool preFreed_ = false;
  // Stores a scale or the angle: the simple-draw flag, the bounds and the tree follow.
  void SetDrawTransform(float& field, float value);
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

// ---- Builtin state reads (instance_state.cpp) -------------------------------------------
// Alarm `index` for 0 to 11, -1 otherwise.
int32_t Instance_GetAlarm(const CObjInstance* instance, int32_t index);
// The image index (0 for an object that is not an instance).
float Instance_GetImageIndex(BkObjectBase* object);
// Frames of the instance's sprite, 0 without a sprite.
int32_t Instance_GetImageNumber(const CObjInstance* instance);

// On once a collision test against every instance has run: instances then stay in the
// collision tree even when nothing else keeps them there.
extern bool g_CollisionAllInstancesMode;

// Instances whose depth changed since the layers were last re-ordered, each at most
// once; a destroyed instance leaves the list.
void DepthChangedList_Add(CObjInstance* instance);
void DepthChangedList_Remove(CObjInstance* instance);
const CObjInstance* const* DepthChangedList_Items(int32_t* count);
void DepthChangedList_Clear();
