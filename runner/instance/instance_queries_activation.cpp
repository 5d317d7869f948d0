// The instance lists the activation builtins walk, and activation by id or region.
//
// The two lists are kept between calls and reused while nothing they depend on has
// changed: the room's lists (their change count moves whenever an instance joins or
// leaves either), the flags that filter them (activation, destruction and collision
// space raise the instance-lists-changed marks) and the space asked for. A call that
// finds all three as it left them answers without walking the room.
#include "runner/instance/collision_primitives.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_queries_internal.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

namespace {

struct CachedList {
  std::vector<CObjInstance*> items;
  int32_t space = -1;
  // The room lists it was built from and their change count then; null: not reusable.
  const RoomInstanceList* lists = nullptr;
  uint64_t changeCount = 0;
  CachedList() { items.reserve(32); }

  bool ReusableFor(const RoomInstanceList* room, int32_t wanted, bool marked) const {
    return lists && room == lists && wanted == space && !marked && room->ChangeCount() == changeCount;
  }
  // Starts a rebuild, keyed on the lists as they are before the visits.
  void Restart(const RoomInstanceList* room, int32_t wanted) {
    items.clear();
    space = wanted;
    lists = room;
    changeCount = room ? room->ChangeCount() : 0;
  }
};

CachedList& ActiveCache() {
  static CachedList cache;
  return cache;
}
CachedList& DeactivatedCache() {
  static CachedList cache;
  return cache;
}

bool IsOnlyDeactivated(const CObjInstance* instance) {
  return (instance->instanceFlags & INSTANCE_INACTIVE_MASK) == INSTANCE_FLAG_DEACTIVATED;
}

}  // namespace

const std::vector<CObjInstance*>& Instance_ListActiveInSpace(int32_t space, InstanceVisitor callback) {
  CachedList& cache = ActiveCache();
  RoomInstanceList* room = Room_GetActiveInstances();
  bool& marked = InstanceLists_Changed().activeChanged;
  if (!callback && cache.ReusableFor(room, space, marked)) return cache.items;
  const bool activationChanged = !Instance_Collections().set.empty();
  cache.Restart(room, space);
  marked = false;
  if (!room) return cache.items;
  // A list handed to a callback is not kept: the callback took the instances.
  if (callback) cache.lists = nullptr;
  auto visit = [&](CObjInstance* instance) {
    if (!instance->IsActive() || !Instance_InCollisionSpace(instance, space)) return;
    if (callback)
      callback(instance);
    else
      cache.items.push_back(instance);
  };
  // The visits may change activation: walk copies of the room's lists.
  for (CObjInstance* instance : room->instances.ToVector()) visit(instance);
  if (activationChanged)
    for (CObjInstance* instance : room->deactivated.ToVector()) visit(instance);
  return cache.items;
}

const std::vector<CObjInstance*>& Instance_ListDeactivatedInSpace(int32_t space, InstanceVisitor callback) {
  CachedList& cache = DeactivatedCache();
  RoomInstanceList* room = Room_GetActiveInstances();
  bool& marked = InstanceLists_Changed().deactivatedChanged;
  if (!callback && cache.ReusableFor(room, space, marked)) return cache.items;
  const bool activationChanged = !Instance_Collections().set.empty();
  cache.Restart(room, space);
  marked = false;
  if (!room) return cache.items;
  auto visit = [&](CObjInstance* instance) {
    if (!IsOnlyDeactivated(instance) || !Instance_InCollisionSpace(instance, space)) return;
    if (callback) callback(instance);
    cache.items.push_back(instance);
  };
  if (activationChanged)
    for (CObjInstance* instance : room->instances.ToVector()) visit(instance);
  for (CObjInstance* instance : room->deactivated.ToVector()) visit(instance);
  return cache.items;
}

void Instance_ResetActivationLists() {
  ActiveCache().Restart(nullptr, -1);
  DeactivatedCache().Restart(nullptr, -1);
}

namespace {

void ActivateIfDeactivated(CObjInstance* instance) {
  if (instance && IsOnlyDeactivated(instance)) Instance_Activate(instance);
}

}  // namespace

void Instance_ActivateById(BkObjectBase* self, BkObjectBase* other, int32_t targetId, int32_t space) {
  if (targetId == -1 || targetId == -2) {
    CObjInstance* instance = Instance_Cast(targetId == -1 ? self : other);
    if (instance && !instance->IsGone()) Instance_Activate(instance);
    return;
  }
  if (targetId >= OBJECT_INDEX_LIMIT) {
    ActivateIfDeactivated(Instance_FindById(targetId));
    return;
  }
  if (targetId != -3 && targetId < 0) return;
  // The list is the cache, walked in place: activation runs no script and rebuilds no
  // list, and should a rebuild ever happen meanwhile, the walk by position stays in bounds.
  const std::vector<CObjInstance*>& list = Instance_ListDeactivatedInSpace(space, nullptr);
  for (size_t i = 0; i < list.size(); ++i)
    if (Query_MatchesTarget(list[i], targetId)) ActivateIfDeactivated(list[i]);
}

ActivationRegion& Instance_ActivationRegion() {
  static ActivationRegion region;
  return region;
}

void Instance_ActivateRegionFilter(CObjInstance* instance) {
  const ActivationRegion& r = Instance_ActivationRegion();
  bool outside;
  if (Instance_GetCollisionSprite(instance)) {
    instance->PrepareForCollisionTest(true);
    const InstanceState& s = instance->state;
    outside = s.bboxTop > r.y2 || s.bboxBottom < r.y1 || s.bboxLeft > r.x2 || s.bboxRight < r.x1;
  } else {
    outside = instance->y > r.y2 || instance->y < r.y1 || instance->x > r.x2 || instance->x < r.x1;
  }
  if (outside != r.inside) ActivateIfDeactivated(instance);
}
