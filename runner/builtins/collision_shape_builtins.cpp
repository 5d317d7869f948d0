// collision_point, collision_rectangle, collision_circle, collision_ellipse and
// collision_line: the first instance or tilemap that the shape meets, or noone.
//
// The target is an array of targets, a tilemap handle, or anything read as an id (object
// index, instance id, all); a reference of another type is reported and then read as an
// id. The list forms are not registered: there is no list container to append to yet.
#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/collision_target.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/instance_queries_tilemap.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

void CollisionResult_SetInstance(BkValue& result, const CObjInstance* hit) {
  BkValue_Free(result);
  BkValue_ConstructRef(result, REFTYPE_INSTANCE, hit ? hit->instanceId : INSTANCE_NOONE);
}

int32_t Collision_CallerSpace(BkObjectBase* self) { return Instance_GetCollisionSpace(self); }

namespace {

CObjInstance* FindPoint(const ShapeArgs& s, int32_t id) {
  return CObjInstance::FindCollisionPoint(s.self, s.x1, s.y1, id, s.precise, s.notme, nullptr);
}
bool TilePoint(const ShapeArgs& s, int32_t element) { return Tilemap_PointPlace(s.x1, s.y1, element); }

CObjInstance* FindRectangle(const ShapeArgs& s, int32_t id) {
  return Collision_FindRectangle(s.self, s.x1, s.y1, s.x2, s.y2, s.space, id, s.precise, s.notme, nullptr);
}
bool TileRectangle(const ShapeArgs& s, int32_t element) {
  return Tilemap_CollisionRect(s.x1, s.y1, s.x2, s.y2, element, s.precise);
}

CObjInstance* FindEllipse(const ShapeArgs& s, int32_t id) {
  return CObjInstance::FindCollisionEllipse(s.self, s.x1, s.y1, s.x2, s.y2, id, s.precise, s.notme, nullptr);
}
bool TileEllipse(const ShapeArgs& s, int32_t element) {
  return Tilemap_CollisionEllipse(s.x1, s.y1, s.x2, s.y2, element, s.precise);
}

CObjInstance* FindLine(const ShapeArgs& s, int32_t id) {
  return Collision_FindLine(s.self, s.x1, s.y1, s.x2, s.y2, s.space, id, s.precise, s.notme, nullptr);
}
bool TileLine(const ShapeArgs& s, int32_t element) {
  return Tilemap_CollisionLine(s.x1, s.y1, s.x2, s.y2, element, s.precise);
}

ShapeArgs ReadBox(BkObjectBase* self, BkValue* a, int precIndex) {
  ShapeArgs s;
  s.self = self;
  s.x1 = BkGF(a, 0), s.y1 = BkGF(a, 1), s.x2 = BkGF(a, 2), s.y2 = BkGF(a, 3);
  s.precise = BkGB(a, precIndex);
  s.notme = BkGB(a, precIndex + 1) && Instance_Cast(self);
  s.space = Collision_CallerSpace(self);
  return s;
}

}  // namespace

void F_collision_point(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<5> a(argc, args);
  ShapeArgs s;
  s.self = self, s.x1 = BkGF(a.data(), 0), s.y1 = BkGF(a.data(), 1);
  s.precise = BkGB(a.data(), 3);
  s.notme = BkGB(a.data(), 4) && Instance_Cast(self);
  CollisionTarget_Dispatch(result, a.data(), 2, s, FindPoint, TilePoint,
                           "collision_point being called with handle that isn't a tilemap, instance or object %d\n");
}

void F_collision_rectangle(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<7> a(argc, args);
  const ShapeArgs s = ReadBox(self, a.data(), 5);
  CollisionTarget_Dispatch(result, a.data(), 4, s, FindRectangle, TileRectangle,
                           "collision_rectangle being called with handle that isn't a tilemap, instance or object %d\n");
}

void F_collision_circle(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<6> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1), radius = BkGF(a.data(), 2);
  ShapeArgs s;
  s.self = self, s.x1 = x - radius, s.y1 = y - radius, s.x2 = x + radius, s.y2 = y + radius;
  s.precise = BkGB(a.data(), 4);
  s.notme = BkGB(a.data(), 5) && Instance_Cast(self);
  CollisionTarget_Dispatch(result, a.data(), 3, s, FindEllipse, TileEllipse,
                           "Collision test being called with handle that isn't a tilemap, instance or object %d\n");
}

void F_collision_ellipse(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<7> a(argc, args);
  const ShapeArgs s = ReadBox(self, a.data(), 5);
  CollisionTarget_Dispatch(result, a.data(), 4, s, FindEllipse, TileEllipse,
                           "Collision test being called with handle that isn't a tilemap, instance or object %d\n");
}

void F_collision_line(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<7> a(argc, args);
  const ShapeArgs s = ReadBox(self, a.data(), 5);
  CollisionTarget_Dispatch(result, a.data(), 4, s, FindLine, TileLine,
                           "collision_line being called with handle that isn't a tilemap, instance or object %d\n");
}
