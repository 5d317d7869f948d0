// Instances of game objects, as the object model and variable access see them.
//
// An instance is a collectable object (object kind 1) whose script variables are its
// members; on top of that it has an instance id, the object it was made from and a flags
// word. Instances are roots of the collector while they live: the instance code, not
// reachability, decides when they go.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/value/object.h"
#include "runner/value/instance_id.h"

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
  // Where the path's first point is placed in the room: the path is followed from there.
  float pathOriginX = 0.0f, pathOriginY = 0.0f;
  int32_t timelineIndex = -1;
  int32_t timelineReserved = 0;
  float timelinePosition = 0.0f;
  float timelineSpeed = 1.0f;
  float timelinePositionPrevious = 0.0f;  // where the last timeline pass started
};

// The engine-side state that scripts reach through builtin variables (x and y live on
// the instance itself). Floats are 32-bit on purpose: scripts observe the narrowing.
// What every step reads of every instance (pass stamp, path, previous position, motion,
// image) comes first, so that a step touches few cache lines of each instance.
struct InstanceState {
  // The event-pass counter when the instance was made: a pass that started before skips it.
  uint64_t creationPassStamp = 0;
  PathTimelineState* pathTimeline = nullptr;  // owned
  float xprevious = 0.0f, yprevious = 0.0f, xstart = 0.0f, ystart = 0.0f;
  float hspeed = 0.0f, vspeed = 0.0f, direction = 0.0f, speed = 0.0f;
  float friction = 0.0f, gravity = 0.0f, gravityDirection = 270.0f;
  float depth = 0.0f;
  int32_t spriteIndex = -1;
  float imageIndex = 0.0f;
  float pendingFrameAdvance = 0.0f;  // the image wrap carry: frames the last wrap added or removed
  float imageSpeed = 1.0f;
  float imageXScale = 1.0f, imageYScale = 1.0f, imageAngle = 0.0f, imageAlpha = 1.0f;
  uint32_t imageBlend = 0xFFFFFF;
  // Play position of a sprite animated by a sequence.
  float sequenceHead = 0.0f, previousSequenceHead = 0.0f, sequenceHeadDirection = 1.0f;
  int32_t maskIndex = -1;  // -1: the sprite's own mask is used
  int32_t layerId = -1;
  int32_t alarms[INSTANCE_ALARM_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float bboxLeft = 0.0f, bboxTop = 0.0f, bboxRight = 0.0f, bboxBottom = 0.0f;
  float lastFrameCount = -1.0f;  // sprite frame count when the image index was last read
  int64_t destroyFrame = -1;     // rollback frame of a deferred destroy
  // Code indices the room data attaches to the instance, run at room start; -1 none.
  int32_t creationCode = -1, preCreationCode = -1;
  // Last collision pass that tested the instance as a mover.
  int32_t collisionPassStamp = -1;
  // The object before a pending object change, -1 none. An index, not the record: the
  // object table may be rebuilt while a change waits, and a stale index only misses.
  int32_t pendingOldObject = -1;
  BkObjectBase* sequenceInstance = nullptr;  // the sequence driving the instance, not owned
  InstancePhysicsBody* physicsBody = nullptr;  // owned by the room's physics world
};

enum InstanceFlags : uint32_t {
  INSTANCE_FLAG_DESTROYED = 0x1,  // marked dead: waiting for the room's removal pass
  INSTANCE_FLAG_DEACTIVATED = 0x2,
  // Created: set just before the Create event; only such instances get Clean Up.
  INSTANCE_FLAG_CREATED = 0x4,
  INSTANCE_FLAG_LIVE = INSTANCE_FLAG_CREATED,
  INSTANCE_FLAG_BBOX_DIRTY = 0x8,
  INSTANCE_FLAG_VISIBLE = 0x10,
  INSTANCE_FLAG_SOLID = 0x20,
  INSTANCE_FLAG_PERSISTENT = 0x40,
  // The destroy sequence has started: it runs at most once.
  INSTANCE_FLAG_DESTROY_STARTED = 0x80,
  INSTANCE_FLAG_PRECISE = 0x200,
  INSTANCE_FLAG_ON_LAYER = 0x400,
  INSTANCE_FLAG_TIMELINE_RUNNING = 0x800,
  INSTANCE_FLAG_TIMELINE_LOOP = 0x1000,
  // Outside the room at the last boundary pass: Outside Room fires once per exit.
  INSTANCE_FLAG_OUTSIDE_ROOM = 0x2000,
  INSTANCE_FLAG_SIMPLE_DRAW = 0x4000,
  INSTANCE_FLAG_IN_COLLISION_TREE = 0x8000,
  // 0x10000 and 0x800000 mark, with 0x20000, an instance made for a sequence's track;
  // only 0x20000 (in_sequence) is read on its own.
  INSTANCE_FLAG_SEQUENCE_OWNED = 0x10000,
  INSTANCE_FLAG_IN_SEQUENCE = 0x20000,
  INSTANCE_FLAG_OBJECT_CHANGE_PENDING = 0x40000,
  INSTANCE_FLAG_IN_DEACTIVATED_LIST = 0x80000,
  INSTANCE_FLAG_DEFERRED_DESTROY = 0x100000,
  INSTANCE_FLAG_ROLLBACK_MANAGED = 0x200000,
  // A deferred destroy runs the Destroy event when it happens.
  INSTANCE_FLAG_DESTROY_WITH_EVENTS = 0x400000,
  INSTANCE_FLAG_SEQUENCE_OWNED_2 = 0x800000,
  INSTANCE_FLAG_DRAWN_BY_SEQUENCE = 0x1000000,
  // Collision space 1: on a user-interface layer of either kind.
  INSTANCE_FLAG_COLLISION_SPACE_1 = 0x2000000,
  // Collision space 2: on a screen-space user-interface layer (set with space 1).
  INSTANCE_FLAG_COLLISION_SPACE_2 = 0x4000000,
};
// The bits of the collision space, set by the layer the instance is on.
constexpr uint32_t INSTANCE_COLLISION_SPACE_FLAGS = INSTANCE_FLAG_COLLISION_SPACE_1 | INSTANCE_FLAG_COLLISION_SPACE_2;
// The three bits an instance made for a sequence's track carries together.
constexpr uint32_t INSTANCE_SEQUENCE_OWNED_MASK =
    INSTANCE_FLAG_SEQUENCE_OWNED | INSTANCE_FLAG_IN_SEQUENCE | INSTANCE_FLAG_SEQUENCE_OWNED_2;
// Active (live): none of destroyed, deactivated, marked for deferred destruction.
constexpr uint32_t INSTANCE_INACTIVE_MASK = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_DEFERRED_DESTROY;
static_assert(INSTANCE_INACTIVE_MASK == 0x100003);
// Gone: destroyed or marked for deferred destruction (lookups by id accept deactivated ones).
constexpr uint32_t INSTANCE_GONE_MASK = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEFERRED_DESTROY;


class CObjInstance;

// One instance's links in an intrusive doubly linked list of instances; `list` names the
// list it is on (null: none), so leaving one it is not on does nothing.
struct InstanceListLink {
  CObjInstance* next = nullptr;
  CObjInstance* prev = nullptr;
  const void* list = nullptr;
};

// The instance lists (instance_list.h) an instance can be on, one set of links per kind.
class InstanceList;
enum class InstanceListKind : uint8_t {
  Room,              // the active or the deactivated list of its room
  Object,            // its object's own list
  Family,            // a list with descendants: its object's and each ancestor's
  PendingChange,     // the instances whose change of object waits for the deferred step
  ActivationChange,  // the instances whose activation changed this step
};
// Where an instance stands in one list: the list and its slot there.
struct InstanceListNode {
  InstanceList* list = nullptr;  // null: on no list of this node
  int32_t slot = -1;
};
// An instance's places in the lists it is on. Walks read the lists' own arrays, so these
// are touched only when the instance joins or leaves a list.
struct InstanceLinks {
  InstanceListNode room;
  InstanceListNode object;
  InstanceListNode pendingChange;
  InstanceListNode activationChange;
  // One node per list with descendants the instance is on: its object's and its parent's
  // inline, those of further ancestors in `moreFamily`, made when first needed (an
  // instance is made for every bullet; its size is kept to what most need).
  static constexpr int kInlineFamily = 2;
  InstanceListNode family[kInlineFamily];
  std::unique_ptr<std::vector<InstanceListNode>> moreFamily;
};

// An instance's place in the collision trees and in the two lists that defer their work
// (pending bounds, moved), kept by collision_spatial.cpp. Its destructor takes an instance
// that is freed without leaving the room first out of both, so neither keeps a dangling
// pointer.
struct CollisionMembership {
  explicit CollisionMembership(CObjInstance* owner) : self(owner) {}
  ~CollisionMembership();
  CollisionMembership(const CollisionMembership&) = delete;
  CollisionMembership& operator=(const CollisionMembership&) = delete;

  CObjInstance* const self;
  InstanceListLink pendingBounds;
  InstanceListLink moved;
  // The tree that holds the entry and the trees' generation when it was inserted: a
  // reset or rebuild of the trees drops every entry at once.
  int32_t treeSpace = -1;
  uint32_t treeGeneration = 0;
};

class CObjInstance : public BkObjectBase {
 public:
  int32_t instanceId = 0;
  int32_t objectIndex = -1;
  ObjectRecord* object = nullptr;
  uint32_t instanceFlags = 0;
  float x = 0.0f;
  float y = 0.0f;
  InstanceState state;
  // Mutable: list bookkeeping, not instance state.
  mutable InstanceLinks links;

  // Starts with the drawn-by-sequence flag, then takes the object's template
  // (SetObjectIndex with `link`); -1 as object index reads back as 0, with no record.
  CObjInstance(float x, float y, int32_t id, int32_t objectIndex, bool link);
  ~CObjInstance() override;

  void Free(bool keepSmallTable) override;
  void FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) override;
  // The teardown before the collector hands the instance over (lists, object link),
  // then the weak references that point at it are cleared.
  void DetachWeakRefs() override;

  // ---- Object (instance_object.cpp) -----------------------------------------------------
  // Immediate change of object: leaves the old object's lists, takes the new object's
  // template (mask, depth, solidity, visibility, persistence, sprite, management); with
  // `link` joins the new object's instance lists.
  void SetObjectIndex(int32_t index, bool link);
  // Change of object during a step: the template now, the object's instance lists when
  // the deferred-change step calls CommitObjectChange.
  void ChangeObjectPending(int32_t index);
  // Moves the instance from the pending old object's lists into its object's.
  void CommitObjectChange();
  // Rebuilds the physics fixture for the current object (no physics world yet: nothing).
  void RecreatePhysicsFixture(void* room);
  // Copies builtin state, variables and flags (the id too: the caller restores its own).
  void CopyFrom(const CObjInstance* source, bool link);
  // A fresh variable map (unless one exists and `keepMap`), then the source's variables.
  void CopyVariablesFrom(const CObjInstance* source, bool keepMap);

  // ---- Lifecycle (lifecycle.cpp) ------------------------------------------------------
  // Changes the object of `self`: with events Destroy and Clean Up (unless the destroy
  // has started), the pending change, PreCreate and Create; nothing for its own object.
  static void ChangeWithEvents(BkObjectBase* self, int32_t objectIndex, bool runEvents);
  // Destroy, Clean Up, then the dead flag and count; at most once per instance.
  static void DestroyWithEvents(BkObjectBase* self);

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
  void UpdateHVSpeed();
  // direction and speed from hspeed and vspeed.
  void UpdateDirectionAndSpeed();
  // One step of friction (towards speed 0, never past it), then gravity along its
  // direction; the motion vector follows.
  void ApplyFrictionAndGravity();
  // Stores alarm `index` (0 to 11; other indices are ignored).
  void SetAlarm(int32_t index, int32_t value);
  void SetSpriteIndex(int32_t sprite);
  void SetMaskIndex(int32_t sprite);
  void SetImageXScale(float value);
  void SetImageYScale(float value);
  void SetImageAngle(float degrees);
  void UpdateSimpleDrawFlag();
  // Solid on: bounds dirty and refresh. Off: leaves the collision tree unless the
  // object's instances are kept there.
  void SetSolid(bool solid);
  // Recomputes the bounding box from the mask or sprite, scale, angle and position and
  // clears the out-of-date flag.
  void ComputeBoundingBox(bool updateTree);

  // ---- Collision primitives (collision_primitives*.cpp) ---------------------------------
  // Brings the box up to date before a test.
  void PrepareForCollisionTest(bool updateTree);
  bool CollidesWithPoint(float px, float py, bool precise);
  bool CollidesWithRect(float x1, float y1, float x2, float y2, bool precise);
  // The ellipse is given by its bounding rectangle.
  bool CollidesWithEllipse(float x1, float y1, float x2, float y2, bool precise);
  bool CollidesWithLine(float x1, float y1, float x2, float y2, bool precise);
  bool CollidesWithInstance(CObjInstance* other, bool refreshBounds);
  // Puts the instance on the pending-bounds list (and the moved list when its object has
  // Collision events) so that its box and tree entry follow before the next query or pass.
  void RefreshSpatialEntry();
  // Recomputes the box with tree update, then joins the moved list when the object has
  // Collision events (an instance entering a room, room start).
  void RefreshBoundsAndTree();
  // Moves the tree entry from the previous box to the current one, entering the tree
  // when the instance belongs there (collision_spatial.cpp).
  void UpdateInCollisionTree(float prevLeft, float prevTop, float prevRight, float prevBottom);
  // Takes the instance out of its collision tree and both lists; safe to call twice.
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

  // ---- Queries and placement tests (instance_queries*.cpp) ------------------------------
  // Target ids and result lists as in instance_queries.h. The placement tests move `self`
  // to (x, y) for the test and back; a `self` that is not an instance reports "current
  // self is not an instance" and gets the neutral answer.
  static CObjInstance* FindCollisionPoint(BkObjectBase* self, float x, float y, int32_t targetId, bool precise,
                                          bool excludeSelf, std::vector<CObjInstance*>* list);
  // The ellipse is given by its bounding rectangle.
  static CObjInstance* FindCollisionEllipse(BkObjectBase* self, float x1, float y1, float x2, float y2,
                                            int32_t targetId, bool precise, bool excludeSelf,
                                            std::vector<CObjInstance*>* list);
  static CObjInstance* FindPlaceMeeting(BkObjectBase* self, float x, float y, int32_t targetId,
                                        std::vector<CObjInstance*>* list);
  static bool PlaceMeeting(BkObjectBase* self, int32_t targetId, float x, float y);
  // True when no live instance of the target meets self at (x, y).
  static bool PlaceEmpty(BkObjectBase* self, float x, float y, int32_t targetId);
  // True when no live solid instance meets self at (x, y).
  static bool PlaceFree(BkObjectBase* self, float x, float y);

  // ---- Activation (instance_activation.cpp) -------------------------------------------
  // Sets deactivated, recording the change for the room to apply.
  void Deactivate();
  // Sets or clears deactivated without recording it (layer-wide and all-instance
  // activation record the instances themselves).
  void SetDeactivated(bool deactivated);
  // Sets the two collision-space bits (INSTANCE_COLLISION_SPACE_FLAGS) to `flags`; a change
  // marks the cached activation lists, which are kept per space, out of date.
  void SetCollisionSpaceFlags(uint32_t flags);

  // The node this instance uses for `list` (of `kind`): the one node of a
  // single-membership kind, or for a Family list the node on it (null when none).
  InstanceListNode* ListNode(InstanceListKind kind, const InstanceList* list) const;

  bool IsActive() const { return (instanceFlags & INSTANCE_INACTIVE_MASK) == 0; }
  bool IsGone() const { return (instanceFlags & INSTANCE_GONE_MASK) != 0; }
  bool IsRollbackManaged() const { return (instanceFlags & INSTANCE_FLAG_ROLLBACK_MANAGED) != 0; }

  // Collision trees and their deferred-work lists (collision_spatial.cpp).
  CollisionMembership collision{this};

 private:
  void PreFree();
  // Steps common to the immediate and the pending change: mask, solidity and the tree,
  // visibility, persistence and sprite from the object.
  void TakeObjectTemplate();
  // Set once PreFree has run on the main thread: the destructor may run on the GC
  // Thread, where the room lists, id map and object lists must not be touched.
  bool preFreed_ = false;
  // Stores a scale or the angle: the simple-draw flag, the bounds and the tree follow.
  void SetDrawTransform(float& field, float value);
};

inline InstanceListNode* CObjInstance::ListNode(InstanceListKind kind, const InstanceList* list) const {
  switch (kind) {
    case InstanceListKind::Room: return &links.room;
    case InstanceListKind::Object: return &links.object;
    case InstanceListKind::PendingChange: return &links.pendingChange;
    case InstanceListKind::ActivationChange: return &links.activationChange;
    case InstanceListKind::Family: break;
  }
  for (InstanceListNode& node : links.family)
    if (node.list == list) return &node;
  if (links.moreFamily)
    for (InstanceListNode& node : *links.moreFamily)
      if (node.list == list) return &node;
  return nullptr;
}

inline CObjInstance* Instance_Cast(BkObjectBase* object) {
  return Object_IsInstance(object) ? static_cast<CObjInstance*>(object) : nullptr;
}

// The prototype all instances share (class name "[[Instance]]"), made on first use.
BkObjectBase* InstancePrototype_Get();

// Instance ids run from 100000 up to this counter.
extern int32_t LastInstanceId;

// Makes an instance of the object at (x, y) with the next instance id: linked to its
// object, entered in the id map and the current room's list, made a collector root. The
// room's creation step; the lifecycle commands run the events around it.
CObjInstance* Instance_NewInRoom(int32_t objectIndex, float x, float y);
// Instance_NewInRoom, marked created, with no event at all (tests, loaders of state).
CObjInstance* Instance_Create(int32_t objectIndex, float x = 0.0f, float y = 0.0f);
// The instance with that id (whatever its flags), null when none.
CObjInstance* Instance_FindById(int32_t id);
// Enters the instance in the id map under its id (a kept room taking its instances back).
void InstanceIdMap_Add(CObjInstance* instance);
// Takes the instance out of the id map (a room letting it go); nothing when the id maps
// to another instance or to none.
void InstanceIdMap_Remove(CObjInstance* instance);
// For an instance being destroyed: out of the activation-change set (and then the
// current room's lists), the depth-change list and the pending-object-change list.
void Instance_RemoveFromGlobalLists(CObjInstance* instance);
// Instance_RemoveFromGlobalLists, out of the collision tree, then out of its object.
void Instance_RemoveFromRoom(CObjInstance* instance);
// Clears deactivated, recording the change for the room to apply.
void Instance_Activate(CObjInstance* instance);
// Destroys every instance Instance_Create made (end of a game, test teardown).
void Instance_DestroyAll();

// ---- Builtin state reads (instance_state.cpp) -------------------------------------------
// Alarm `index` for 0 to 11, -1 otherwise.
int32_t Instance_GetAlarm(const CObjInstance* instance, int32_t index);
// Rounds to the nearest integer (ties to even) when within 0.0001 of it: motion values
// land on whole numbers instead of a residue of the trigonometry.
float Instance_SnapToInteger(float value);
// The image index (0 for an object that is not an instance).
float Instance_GetImageIndex(BkObjectBase* object);
// Frames of the instance's sprite, 0 without a sprite.
int32_t Instance_GetImageNumber(const CObjInstance* instance);

// ---- Path following (path_follow.cpp) ------------------------------------------------------
// Moves the instance one step along its path; true when it reached an end in this step
// while its path speed is not 0 (the caller then runs End Of Path). False without a path.
bool Instance_ComputePathPosition(CObjInstance* instance);

// On once a collision test against every instance has run: instances then stay in the
// collision tree even when nothing else keeps them there.
extern bool g_CollisionAllInstancesMode;

// Instances whose depth changed since the layers were last re-ordered, each at most
// once; a destroyed instance leaves the list.
void DepthChangedList_Add(CObjInstance* instance);
void DepthChangedList_Remove(CObjInstance* instance);
const CObjInstance* const* DepthChangedList_Items(int32_t* count);
void DepthChangedList_Clear();
