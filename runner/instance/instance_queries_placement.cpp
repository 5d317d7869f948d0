// Placement tests: the instance moved to (x, y) for the test, against other instances.
//
// The tests move self through the position setter (so its tree entry follows), test, and
// move it back; the meeting test also puts its saved bounding box back, so that a query
// leaves no trace on the instance.
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance_queries_internal.h"
#include "runner/instance/instance_queries_tilemap.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/value.h"

namespace {

struct PlaceQuery : QueryHits {
  CObjInstance* self = nullptr;
  int32_t targetId = -3;
  bool solidOnly = false;

  bool Counts(CObjInstance* c) const {
    if (!c->IsActive() || c->instanceId == self->instanceId || !Query_MatchesTarget(c, targetId)) return false;
    return !solidOnly || (c->instanceFlags & INSTANCE_FLAG_SOLID);
  }
};

bool OfferFromTree(CObjInstance* c, void* user) {
  auto& q = *static_cast<PlaceQuery*>(user);
  if (!q.Counts(c) || !q.self->CollidesWithInstance(c, false)) return true;
  return q.Take(c);
}

void WalkOneByOne(PlaceQuery& q) {
  const int32_t space = Instance_GetCollisionSpace(q.self);
  for (QueryCandidates candidates(q.targetId); !q.stopped && candidates.Current(); candidates.Advance()) {
    CObjInstance* c = candidates.Current();
    if (q.Counts(c) && Instance_InCollisionSpace(c, space) && q.self->CollidesWithInstance(c, true)) q.Take(c);
  }
}

// Runs the query with self standing at (x, y); `how` is the preparation's answer.
void RunMoved(PlaceQuery& q, float x, float y, int32_t how, bool restoreBox) {
  CObjInstance* self = q.self;
  self->PrepareForCollisionTest(true);
  const float oldX = self->x, oldY = self->y;
  const InstanceState& s0 = self->state;
  const float savedBox[4] = {s0.bboxLeft, s0.bboxTop, s0.bboxRight, s0.bboxBottom};
  self->SetPosition(x, y);
  self->PrepareForCollisionTest(true);
  if (how == QUERY_ONE_BY_ONE) {
    WalkOneByOne(q);
  } else {
    const InstanceState& s = self->state;
    const RTreeRect box{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom};
    Query_SearchTrees(Instance_GetCollisionSpace(self), box, nullptr, OfferFromTree, &q, &q.stopped);
  }
  self->SetPosition(oldX, oldY);
  if (restoreBox) {
    self->state.bboxLeft = savedBox[0], self->state.bboxTop = savedBox[1];
    self->state.bboxRight = savedBox[2], self->state.bboxBottom = savedBox[3];
    self->instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
  }
}

CObjInstance* SelfOrReport(BkObjectBase* self) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) ShowRuntimeError("current self is not an instance");
  return instance;
}

// The meeting query shared by FindPlaceMeeting and PlaceEmpty: the first hit, or null
// (also when every hit went into the list).
CObjInstance* FindMeeting(CObjInstance* self, float x, float y, int32_t targetId, InstanceHitList* list,
                          bool restoreBox) {
  if (!Query_HaveRoom()) return nullptr;
  const int32_t how = Collision_PrepareObjectQuery(targetId, nullptr);
  if (how == QUERY_NOTHING) return nullptr;
  PlaceQuery q;
  q.self = self, q.targetId = targetId, q.list = list;
  RunMoved(q, x, y, how, restoreBox);
  return q.first;
}

}  // namespace

CObjInstance* CObjInstance::FindPlaceMeeting(BkObjectBase* self, float x, float y, int32_t targetId,
                                             std::vector<CObjInstance*>* list) {
  CObjInstance* instance = SelfOrReport(self);
  return instance ? FindMeeting(instance, x, y, targetId, list, true) : nullptr;
}

bool CObjInstance::PlaceMeeting(BkObjectBase* self, int32_t targetId, float x, float y) {
  return FindPlaceMeeting(self, x, y, targetId, nullptr) != nullptr;
}

bool CObjInstance::PlaceEmpty(BkObjectBase* self, float x, float y, int32_t targetId) {
  CObjInstance* instance = SelfOrReport(self);
  return !instance || FindMeeting(instance, x, y, targetId, nullptr, false) == nullptr;
}

bool CObjInstance::PlaceFree(BkObjectBase* self, float x, float y) {
  CObjInstance* instance = SelfOrReport(self);
  if (!instance || !Query_HaveRoom()) return true;
  // Solid instances always stand in their trees, so the trees answer.
  const int32_t how = Rollback_GameRunning() ? QUERY_ONE_BY_ONE : QUERY_USE_TREES;
  PlaceQuery q;
  q.self = instance, q.solidOnly = true;
  RunMoved(q, x, y, how, false);
  return q.first == nullptr;
}

namespace {

// One target that is not an array: a tilemap handle or an id; the hit as a value.
bool PlaceOnOne(BkValue& result, CObjInstance* self, float x, float y, const BkValue& target) {
  if (BkValue_Kind(target) == KIND_REF) {
    const int32_t type = BkValue_RefType(target);
    if (type == REFTYPE_TILEMAP) {
      if (!Tilemap_InstancePlace(self, x, y, BkValue_RefIndex(target), true)) return false;
      result = target;  // a reference holds nothing counted
      return true;
    }
    if (type != REFTYPE_OBJECT && type != REFTYPE_INSTANCE)
      ShowRuntimeError("Collision test being called with handle that isn't a tilemap, instance or object %d\n", type);
  }
  BkValue copy = target;  // read only: the reader takes a mutable argument array
  const int32_t targetId = BkGI32(&copy, 0);
  CObjInstance* hit = CObjInstance::FindPlaceMeeting(self, x, y, targetId, nullptr);
  if (!hit) return false;
  BkValue_ConstructRef(result, REFTYPE_INSTANCE, hit->instanceId);
  return true;
}

}  // namespace

void Collision_InstancePlaceOnTarget(BkValue& result, BkObjectBase* self, float x, float y, const BkValue& target) {
  BkValue_ConstructReal(result, -1.0);
  CObjInstance* instance = SelfOrReport(self);
  if (!instance) return;
  if (BkValue_Kind(target) != KIND_ARRAY) {
    PlaceOnOne(result, instance, x, y, target);
    return;
  }
  if (!target.arr) return;
  for (int32_t i = 0; i < ValueArray_Length(target.arr); ++i)
    if (PlaceOnOne(result, instance, x, y, *ValueArray_At(target.arr, i))) return;
}
