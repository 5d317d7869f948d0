// The placement and position builtins: instance_place, place_meeting, place_empty,
// place_free, instance_position, position_meeting, position_empty.
#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/collision_target.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/instance_queries_tilemap.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// place_meeting and position_meeting name the caller by -1 and the other instance by -2.
void ResolveSelfAndOther(BkValue& target, BkObjectBase* self, BkObjectBase* other) {
  if (BkValue_Kind(target) != KIND_REAL) return;
  const CObjInstance* who = target.real == -1.0 ? Instance_Cast(self) : target.real == -2.0 ? Instance_Cast(other) : nullptr;
  if (who) BkValue_ConstructReal(target, who->instanceId);
}

CObjInstance* FindAtPosition(const ShapeArgs& s, int32_t id) {
  return Instance_FindAtPosition(s.x1, s.y1, s.space, id, nullptr);
}
CObjInstance* FindPointPrecise(const ShapeArgs& s, int32_t id) {
  return CObjInstance::FindCollisionPoint(s.self, s.x1, s.y1, id, true, false, nullptr);
}
bool TilePoint(const ShapeArgs& s, int32_t element) { return Tilemap_PointPlace(s.x1, s.y1, element); }

ShapeArgs PointArgs(BkObjectBase* self, BkValue* a) {
  ShapeArgs s;
  s.self = self, s.x1 = BkGF(a, 0), s.y1 = BkGF(a, 1), s.space = Collision_CallerSpace(self);
  return s;
}

}  // namespace

void F_instance_place(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  BkValue hit;
  Collision_InstancePlaceOnTarget(hit, self, x, y, a[2]);
  if (BkValue_Kind(hit) == KIND_REF) BkValue_Assign(result, hit);
}

void F_place_meeting(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  ResolveSelfAndOther(a[2], self, other);
  BkValue hit;
  Collision_InstancePlaceOnTarget(hit, self, x, y, a[2]);
  CollisionResult_SetBool(result, BkValue_Kind(hit) == KIND_REF);
}

void F_place_empty(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, true);
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  if (argc < 3) {
    CollisionResult_SetBool(result, CObjInstance::PlaceEmpty(self, x, y, -3));
    return;
  }
  BkValue hit;
  Collision_InstancePlaceOnTarget(hit, self, x, y, a[2]);
  CollisionResult_SetBool(result, BkValue_Kind(hit) != KIND_REF);
}

void F_place_free(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, true);
  FixedArguments<2> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  CollisionResult_SetBool(result, CObjInstance::PlaceFree(self, x, y));
}

void F_instance_position(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<3> a(argc, args);
  const ShapeArgs s = PointArgs(self, a.data());
  CollisionTarget_Dispatch(result, a.data(), 2, s, FindAtPosition, TilePoint,
                           "instance_position being called with handle that isn't a tilemap, instance or object %d\n");
}

void F_position_meeting(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<3> a(argc, args);
  const ShapeArgs s = PointArgs(self, a.data());
  ResolveSelfAndOther(a[2], self, other);
  BkValue hit;
  BkValue_ConstructUndefined(hit);
  const bool met = CollisionTarget_Dispatch(hit, a.data(), 2, s, FindPointPrecise, TilePoint,
                                            "position_meeting being called with handle that isn't a tilemap, instance or object %d\n");
  CollisionResult_SetBool(result, met);
}

void F_position_empty(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, true);
  FixedArguments<2> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  CollisionResult_SetBool(result, !Instance_PositionMeeting(x, y, Collision_CallerSpace(self), -3));
}
