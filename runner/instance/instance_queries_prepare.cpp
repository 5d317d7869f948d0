// Deciding how a query is answered, and filling the collision trees on demand.
//
// Only objects that are queried (or that take part in Collision events) keep their
// instances in the trees: the first query of an object puts its instances there and marks
// the object (and its descendants) "kept in trees", so later instances follow by
// themselves. An object with fewer instances than the tree is deep is cheaper to test one
// by one than to pull into the trees.
#include <algorithm>
#include <utility>

#include "runner/instance/collision_primitives.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance_queries_internal.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

bool Rollback_GameRunning() { return false; }

bool Query_HaveRoom() { return Room_GetActiveInstances() != nullptr; }

bool Query_MatchesTarget(const CObjInstance* instance, int32_t targetId) {
  if (targetId == -3) return true;
  if (targetId >= 0 && targetId < OBJECT_INDEX_LIMIT) return Object_IsOrDescendsFrom(instance->objectIndex, targetId);
  return instance->instanceId == targetId;
}

QueryCandidates::QueryCandidates(int32_t targetId) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  if (targetId == -3) {
    walksList_ = true;
    cursor_.Reset(&room->instances);
  } else if (targetId >= OBJECT_INDEX_LIMIT) {
    single_ = Instance_FindById(targetId);
  } else if (targetId >= 0) {
    if (const ObjectRecord* object = Object_GetRecord(targetId)) {
      walksList_ = true;
      cursor_.Reset(&object->instancesWithDescendants);
    }
  }
}

namespace {

// Enters one instance into the tree of its collision space with its bounding box. The
// caller has marked the object (or every object) as kept in the trees, which is what lets
// the tree code take the instance.
void InsertIntoTree(CObjInstance* instance, bool needsShape) {
  if (instance->instanceFlags & Collision_TreeExclusionMask()) return;
  if (needsShape && !Instance_GetCollisionSprite(instance)) return;
  instance->PrepareForCollisionTest(false);
  const InstanceState& s = instance->state;
  instance->UpdateInCollisionTree(s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom);
}

int32_t RootLevel(int32_t space) {
  const RTree* tree = Collision_GetTree(space);
  return tree ? tree->RootLevel() : 0;
}

}  // namespace

int32_t Collision_PrepareObjectQuery(int32_t targetId, ObjectRecord** objectOut) {
  if (objectOut) *objectOut = nullptr;
  ObjectRecord* object = (targetId >= 0 && targetId < OBJECT_INDEX_LIMIT) ? Object_GetRecord(targetId) : nullptr;
  if (Rollback_GameRunning() && object && (object->flags & OBJECT_RECORD_MANAGED)) return QUERY_ONE_BY_ONE;
  if (targetId >= OBJECT_INDEX_LIMIT) return QUERY_ONE_BY_ONE;

  if (targetId == -3) {
    if (g_CollisionAllInstancesMode) return QUERY_USE_TREES;
    g_CollisionAllInstancesMode = true;
    Object_ForEach([](ObjectRecord* record) {
      if (record->flags & (OBJECT_RECORD_HAS_COLLISION_EVENTS | OBJECT_RECORD_KEPT_IN_TREES)) return;
      record->flags |= OBJECT_RECORD_KEPT_IN_TREES;
      for (CObjInstance* instance : record->instances) InsertIntoTree(instance, true);
    });
    return QUERY_USE_TREES;
  }

  if (objectOut) *objectOut = object;
  // Other negative ids (self and other are resolved by the callers) name nothing.
  if (!object || object->instancesWithDescendants.empty()) return QUERY_NOTHING;
  const auto count = static_cast<int32_t>(object->instancesWithDescendants.size());
  if (count < RootLevel(0) || count < RootLevel(1)) return QUERY_ONE_BY_ONE;
  if ((object->flags & (OBJECT_RECORD_HAS_COLLISION_EVENTS | OBJECT_RECORD_KEPT_IN_TREES)) ||
      g_CollisionAllInstancesMode)
    return QUERY_USE_TREES;
  object->MarkKeptInTrees();
  for (CObjInstance* instance : object->instancesWithDescendants) InsertIntoTree(instance, false);
  return QUERY_USE_TREES;
}

namespace {

bool LineFilter(const RTreeRect& rect, void* user) {
  const float* l = static_cast<const float*>(user);
  return Collision_LineTouchesBox(l[0], l[1], l[2], l[3], rect.minX, rect.minY, rect.maxX, rect.maxY);
}

}  // namespace

int32_t Query_SearchTrees(int32_t space, const RTreeRect& box, const float* line,
                          bool (*callback)(CObjInstance*, void*), void* user, const bool* stopped) {
  Collision_FlushPending();
  int32_t visited = 0;
  for (int32_t s = 0; s < 3 && !*stopped; ++s) {
    if (space != 3 && space != s) continue;
    RTree* tree = Collision_GetTree(s);
    if (!tree) continue;
    visited += line ? tree->SearchFiltered(LineFilter, const_cast<float*>(line), callback, user)
                    : tree->Search(box, callback, user);
  }
  return visited;
}

bool Collision_LineTouchesBox(float x1, float y1, float x2, float y2, float left, float top, float right,
                              float bottom) {
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);  // start at the smaller x
  const float dx = x2 - x1, dy = y2 - y1;
  if (x1 >= right + 1.0f || x1 + dx < left) return false;
  if (std::min(y1, y2) >= bottom + 1.0f || top > std::max(y1, y2)) return false;
  // Clip to the box's columns: y where the line crosses the left and right edges.
  float yStart = y1, yEnd = y2;
  if (x1 < left && dx != 0.0f) yStart = y1 + dy * (left - x1) / dx;
  if (x2 > right && dx != 0.0f) yEnd = y1 + dy * (right - x1) / dx;
  if (yStart < top && yEnd < top) return false;
  if (yStart >= bottom + 1.0f && yEnd >= bottom + 1.0f) return false;
  return true;
}
