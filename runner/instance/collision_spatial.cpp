// Which instances live in the collision trees, and the two intrusive lists that defer the
// tree work until a query or the pair pass needs it:
// - pending bounds: instances whose box or tree entry must be brought up to date;
// - moved: instances whose object has Collision events, to be tested in the next pass.
// Setters only link an instance at the head of these lists (O(1), whatever the number of
// changes in a step); the boxes are recomputed once, when they are needed.
#include <utility>
#include <vector>

#include "runner/value/rollback_guard.h"
#include "runner/instance/collision_spatial.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

namespace {

constexpr int32_t kSpaceCount = 3;
constexpr int32_t kNodesPerBlock = 1024;
constexpr int32_t kObjectTreeFlags = OBJECT_RECORD_HAS_COLLISION_EVENTS | OBJECT_RECORD_KEPT_IN_TREES;

RTree* g_Trees[kSpaceCount] = {nullptr, nullptr, nullptr};
// Bumped whenever the trees are discarded: entries inserted before are gone.
uint32_t g_TreeGeneration = 1;

// Head of an intrusive list; the link member of the instance is chosen per list.
struct SpatialList {
  CObjInstance* head = nullptr;
  InstanceListLink CollisionMembership::* member;
};

SpatialList g_PendingBounds{nullptr, &CollisionMembership::pendingBounds};
SpatialList g_Moved{nullptr, &CollisionMembership::moved};

InstanceListLink& LinkOf(CObjInstance* instance, const SpatialList& list) { return instance->collision.*list.member; }

void Unlink(SpatialList& list, CObjInstance* instance) {
  InstanceListLink& link = LinkOf(instance, list);
  if (link.list != &list) return;
  if (link.prev)
    LinkOf(link.prev, list).next = link.next;
  else
    list.head = link.next;
  if (link.next) LinkOf(link.next, list).prev = link.prev;
  link = InstanceListLink{};
}

// Re-inserting an instance first unlinks it, so it moves to the head.
void PushHead(SpatialList& list, CObjInstance* instance) {
  Unlink(list, instance);
  InstanceListLink& link = LinkOf(instance, list);
  link.next = list.head;
  link.prev = nullptr;
  link.list = &list;
  if (list.head) LinkOf(list.head, list).prev = instance;
  list.head = instance;
}

void Clear(SpatialList& list) {
  while (list.head) Unlink(list, list.head);
}

RTreeRect Normalised(float left, float top, float right, float bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return RTreeRect{left, top, right, bottom};
}

bool HasTreeEntry(const CObjInstance* instance) {
  const CollisionMembership& m = instance->collision;
  return m.treeSpace >= 0 && m.treeGeneration == g_TreeGeneration && g_Trees[m.treeSpace];
}

// Removes the entry with `rect`, and when that misses (the entry lags behind the box)
// with the root's cover, which finds it wherever it is.
void RemoveEntry(CObjInstance* instance, const RTreeRect& rect) {
  if (!HasTreeEntry(instance)) return;
  RTree* tree = g_Trees[instance->collision.treeSpace];
  if (tree->Remove(rect, instance)) tree->Remove(tree->RootCover(), instance);
  instance->collision.treeSpace = -1;
}

void DiscardTrees() {
  for (RTree*& tree : g_Trees) {
    delete tree;
    tree = nullptr;
  }
  ++g_TreeGeneration;
}

void MakeTrees() {
  for (RTree*& tree : g_Trees) tree = new RTree(kNodesPerBlock);
}

}  // namespace

CollisionMembership::~CollisionMembership() {
  Unlink(g_PendingBounds, self);
  Unlink(g_Moved, self);
  if (HasTreeEntry(self)) {
    RTree* tree = g_Trees[treeSpace];
    tree->Remove(tree->RootCover(), self);
  }
}

uint32_t Collision_TreeExclusionMask() {
  uint32_t mask = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_IN_COLLISION_TREE |
                  INSTANCE_FLAG_DEFERRED_DESTROY;
  if (Rollback_IsActive()) mask |= INSTANCE_FLAG_ROLLBACK_MANAGED;
  return mask;
}

RTree* Collision_GetTree(int32_t space) {
  if (space < 0 || space >= kSpaceCount) space = 0;
  if (!g_Trees[space]) g_Trees[space] = new RTree(kNodesPerBlock);
  return g_Trees[space];
}

int32_t Instance_GetCollisionSpace(BkObjectBase* object) {
  const CObjInstance* instance = Instance_Cast(object);
  // Compiled code passes self explicitly; there is no running instance to fall back to.
  if (!instance) return 0;
  if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2) return 2;
  if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) return 1;
  return 0;
}

bool Instance_InCollisionSpace(BkObjectBase* instance, int32_t space) {
  return space == 3 || Instance_GetCollisionSpace(instance) == space;
}

void CObjInstance::RefreshSpatialEntry() {
  if (!object) return;
  const bool collisionEvents = (object->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS) != 0;
  if (!(object->flags & kObjectTreeFlags) && !(instanceFlags & INSTANCE_FLAG_SOLID)) return;
  PushHead(g_PendingBounds, this);
  if (collisionEvents) PushHead(g_Moved, this);
}

void CObjInstance::RefreshBoundsAndTree() {
  ComputeBoundingBox(true);
  if (object && (object->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS)) PushHead(g_Moved, this);
}

void CObjInstance::UpdateInCollisionTree(float prevLeft, float prevTop, float prevRight, float prevBottom) {
  if (!object) return;
  const bool inTree = (instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE) != 0;
  if (!inTree && !IsActive()) return;
  const int32_t space = Instance_GetCollisionSpace(this);
  RTree* tree = Collision_GetTree(space);
  // A search is walking the tree: the entry is fixed by the instance's next update.
  if (tree->IsSearching()) return;
  if (!g_CollisionAllInstancesMode && !(object->flags & kObjectTreeFlags) && !(instanceFlags & INSTANCE_FLAG_SOLID))
    return;
  if (IsRollbackManaged() && Rollback_IsActive()) return;
  // The flag can be copied or cleared behind the tree's back; the entry itself decides.
  if (inTree || HasTreeEntry(this)) {
    // The entry may sit in another space's tree (the instance changed layers): that
    // tree must not be walked by a search either.
    if (HasTreeEntry(this) && g_Trees[collision.treeSpace]->IsSearching()) return;
    RemoveEntry(this, Normalised(prevLeft, prevTop, prevRight, prevBottom));
  }
  tree->Insert(Normalised(state.bboxLeft, state.bboxTop, state.bboxRight, state.bboxBottom), this);
  collision.treeSpace = space;
  collision.treeGeneration = g_TreeGeneration;
  instanceFlags |= INSTANCE_FLAG_IN_COLLISION_TREE;
}

void CObjInstance::RemoveFromCollisionTree() {
  Collision_GetTree(Instance_GetCollisionSpace(this));
  if (instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE)
    RemoveEntry(this, Normalised(state.bboxLeft, state.bboxTop, state.bboxRight, state.bboxBottom));
  instanceFlags &= ~INSTANCE_FLAG_IN_COLLISION_TREE;
  // Forgotten even when the trees were reset meanwhile: a freed instance then touches no
  // collision state at all (it may be freed on the collector's thread).
  collision.treeSpace = -1;
  Unlink(g_PendingBounds, this);
  Unlink(g_Moved, this);
}

void Collision_FlushPending() {
  // Unlinked before the recompute: an invalid box reports an error, which may throw.
  while (CObjInstance* instance = g_PendingBounds.head) {
    Unlink(g_PendingBounds, instance);
    if (instance->IsActive()) instance->ComputeBoundingBox(true);
  }
}

void Collision_RebuildTrees(bool clearOnDemandFlags) {
  DiscardTrees();
  MakeTrees();
  if (clearOnDemandFlags) Object_ForEach([](ObjectRecord* record) { record->flags &= ~OBJECT_RECORD_KEPT_IN_TREES; });
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  const uint32_t excluded = Collision_TreeExclusionMask();
  // A cursor: a box error raised while recomputing may run code that changes the list.
  InstanceListCursor cursor(&room->instances);
  for (CObjInstance* instance = cursor.Current(); instance; cursor.Advance(), instance = cursor.Current()) {
    instance->instanceFlags &= ~INSTANCE_FLAG_IN_COLLISION_TREE;
    instance->instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    const ObjectRecord* object = instance->object;
    const bool kept = object && ((object->flags & kObjectTreeFlags) || (instance->instanceFlags & INSTANCE_FLAG_SOLID));
    if (kept) {
      PushHead(g_PendingBounds, instance);
      if (object->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS) PushHead(g_Moved, instance);
    }
    // Only what enters a tree needs its box now; the others stay marked out of date and
    // are recomputed when read, so a rebuild costs little for a room of instances that
    // never collide.
    if ((kept || g_CollisionAllInstancesMode) && !(instance->instanceFlags & excluded))
      instance->ComputeBoundingBox(true);
  }
  for (CObjInstance* instance : room->deactivated) instance->instanceFlags &= ~INSTANCE_FLAG_IN_COLLISION_TREE;
}

void Collision_ResetTrees() {
  DiscardTrees();
  MakeTrees();
  Clear(g_PendingBounds);
  Clear(g_Moved);
}

void Collision_DestroyTrees() { DiscardTrees(); }

bool Collision_TreesHoldEntries() {
  if (g_PendingBounds.head) return true;
  for (const RTree* tree : g_Trees)
    if (tree && tree->RootBranchCount() > 0) return true;
  return false;
}

// ---- For the pair pass (collision_spatial.h) --------------------------------------------

CObjInstance* CollisionMoved_Head() { return g_Moved.head; }
CObjInstance* CollisionMoved_Next(const CObjInstance* instance) { return instance->collision.moved.next; }
void CollisionMoved_Add(CObjInstance* instance) { PushHead(g_Moved, instance); }
void CollisionMoved_Remove(CObjInstance* instance) { Unlink(g_Moved, instance); }
void CollisionMoved_Clear() { Clear(g_Moved); }
bool CollisionMoved_Contains(const CObjInstance* instance) { return instance->collision.moved.list == &g_Moved; }
bool CollisionPending_Contains(const CObjInstance* instance) {
  return instance->collision.pendingBounds.list == &g_PendingBounds;
}
