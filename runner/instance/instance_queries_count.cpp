// Counting, existence, nearest and furthest instances, and box distances.
#include <cfloat>
#include <cmath>

#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_queries_internal.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

int32_t Instance_Count(int32_t targetId) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return 0;
  int32_t count = 0;
  if (targetId == -3) {
    for (const CObjInstance* instance : room->instances) count += instance->IsActive();
    return count;
  }
  if (targetId >= OBJECT_INDEX_LIMIT) {
    const CObjInstance* instance = Instance_FindById(targetId);
    return instance && instance->IsActive() ? 1 : 0;
  }
  const ObjectRecord* object = targetId >= 0 ? Object_GetRecord(targetId) : nullptr;
  if (!object) return 0;
  // An instance changed into or out of the object this stage still sits in its old
  // object's lists: count it under its new object only.
  for (const CObjInstance* instance : object->instancesWithDescendants)
    count += instance->IsActive() && !(instance->instanceFlags & INSTANCE_FLAG_OBJECT_CHANGE_PENDING);
  for (const CObjInstance* instance : Instance_Collections().array)
    count += instance->IsActive() && Object_IsOrDescendsFrom(instance->objectIndex, targetId);
  // Activated this stage but not yet moved back to the active list.
  for (const CObjInstance* instance : Instance_Collections().set)
    count += instance->IsActive() && (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) &&
             Object_IsOrDescendsFrom(instance->objectIndex, targetId);
  return count;
}

bool Instance_ExistsById(BkObjectBase* self, BkObjectBase* other, int32_t targetId) {
  if (targetId == -1 || targetId == -2) {
    const CObjInstance* instance = Instance_Cast(targetId == -1 ? self : other);
    return instance && instance->IsActive();
  }
  return Instance_Count(targetId) > 0;
}

bool Instance_AnyLive(BkObjectBase* self, BkObjectBase* other, int32_t targetId) {
  InstanceIterator it;
  it.Start(targetId, self, other);
  for (; BkObjectBase* current = it.Current(); it.Advance()) {
    const CObjInstance* instance = Instance_Cast(current);
    if (instance && instance->IsActive()) return true;
  }
  return false;
}

namespace {

// Nearest keeps a strictly smaller squared distance, furthest a strictly larger one, so
// of equal distances the first in list order wins.
CObjInstance* FindExtreme(float x, float y, int32_t targetId, bool nearest) {
  if (targetId >= OBJECT_INDEX_LIMIT) return nullptr;
  CObjInstance* best = nullptr;
  float bestDistance = nearest ? FLT_MAX : -1.0f;
  for (QueryCandidates candidates(targetId); CObjInstance* c = candidates.Current(); candidates.Advance()) {
    if (!c->IsActive()) continue;
    const float dx = c->x - x, dy = c->y - y;
    const float d = dx * dx + dy * dy;
    if (nearest ? d < bestDistance : d > bestDistance) best = c, bestDistance = d;
  }
  return best;
}

}  // namespace

CObjInstance* Instance_FindNearest(float x, float y, int32_t targetId) { return FindExtreme(x, y, targetId, true); }
CObjInstance* Instance_FindFurthest(float x, float y, int32_t targetId) { return FindExtreme(x, y, targetId, false); }

float Instance_BoxDistance(CObjInstance* a, CObjInstance* b) {
  if (!a || !b || a == b || !a->IsActive()) return 1000000.0f;
  a->PrepareForCollisionTest(true);
  b->PrepareForCollisionTest(true);
  const InstanceState& p = a->state;
  const InstanceState& q = b->state;
  float dx = 0.0f, dy = 0.0f;
  if (p.bboxRight < q.bboxLeft) dx = p.bboxRight - q.bboxLeft;
  else if (p.bboxLeft > q.bboxRight) dx = p.bboxLeft - q.bboxRight;
  if (p.bboxBottom < q.bboxTop) dy = p.bboxBottom - q.bboxTop;
  else if (p.bboxTop > q.bboxBottom) dy = p.bboxTop - q.bboxBottom;
  return std::sqrt(dx * dx + dy * dy);
}
