// Finding, counting and measuring instances: instance_exists, instance_find,
// instance_number, instance_nearest, instance_furthest, instance_id_get,
// distance_to_object, distance_to_point, place_snapped.
#include <cmath>

#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/room_instances.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

void F_instance_exists(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<1> a(argc, args);
  const BkValue& v = a[0];
  int32_t id;
  switch (BkValue_Kind(v)) {
    case KIND_STRUCT: {
      const CObjInstance* instance = Instance_Cast(v.obj);
      if (!instance) return;
      id = instance->instanceId;
      break;
    }
    case KIND_REF:
      if (BkValue_RefType(v) != REFTYPE_INSTANCE && BkValue_RefType(v) != REFTYPE_OBJECT) return;
      id = BkValue_RefIndex(v);
      break;
    case KIND_UNDEFINED:
    case KIND_ARRAY:
      return;
    default:
      id = BkGI32(a.data(), 0);
      break;
  }
  CollisionResult_SetBool(result, Instance_AnyLive(self, other, id));
}

void F_instance_find(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<2> a(argc, args);
  const int32_t id = BkGI32(a.data(), 0);
  int32_t n = BkGI32(a.data(), 1);
  if (n < 0) return;
  InstanceIterator it;
  it.Start(id, self, other);
  for (; BkObjectBase* current = it.Current(); it.Advance()) {
    const CObjInstance* instance = Instance_Cast(current);
    if (!instance || !instance->IsActive()) continue;
    if (n-- == 0) {
      CollisionResult_SetInstance(result, instance);
      return;
    }
  }
}

void F_instance_number(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0.0);
  FixedArguments<1> a(argc, args);
  const int32_t id = BkGI32(a.data(), 0);
  if (id == -1 || id == -2) {
    BkValue_AssignReal(result, Instance_ExistsById(self, other, id) ? 1.0 : 0.0);
    return;
  }
  BkValue_AssignReal(result, Instance_Count(id));
}

void F_instance_nearest(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  CollisionResult_SetInstance(result, Instance_FindNearest(x, y, BkGI32(a.data(), 2)));
}

void F_instance_furthest(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  CollisionResult_SetInstance(result, Instance_FindFurthest(x, y, BkGI32(a.data(), 2)));
}

void F_instance_id_get(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetInstance(result, nullptr);
  FixedArguments<1> a(argc, args);
  int32_t n = BkGI32(a.data(), 0);
  const RoomInstanceList* room = Room_GetActiveInstances();
  if (!room || n < 0) return;
  // The n-th live instance, as the instance_id variable reads it.
  for (const CObjInstance* instance : room->instances) {
    if (!instance->IsActive()) continue;
    if (n-- == 0) {
      CollisionResult_SetInstance(result, instance);
      return;
    }
  }
}

void F_distance_to_object(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignReal(result, 1000000.0);
  FixedArguments<1> a(argc, args);
  const int32_t id = BkGI32(a.data(), 0);
  CObjInstance* caller = Instance_Cast(self);
  if (!caller) return;
  float best = 1000000.0f;
  InstanceIterator it;
  it.Start(id, self, other);
  for (; BkObjectBase* current = it.Current(); it.Advance()) {
    CObjInstance* instance = Instance_Cast(current);
    if (!instance || instance == caller || !instance->IsActive()) continue;
    const float gap = Instance_BoxDistance(caller, instance);
    if (gap < best) best = gap;
  }
  BkValue_AssignReal(result, best);
}

void F_distance_to_point(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const double x = BkGR(a.data(), 0), y = BkGR(a.data(), 1);
  CObjInstance* caller = Instance_Cast(self);
  if (!caller) {
    ShowRuntimeError("distance_to_point() can only be called from an instance\n");
    return;
  }
  caller->PrepareForCollisionTest(true);
  const InstanceState& s = caller->state;
  const double dx = x < s.bboxLeft ? x - s.bboxLeft : x > s.bboxRight ? x - s.bboxRight : 0.0;
  const double dy = y < s.bboxTop ? y - s.bboxTop : y > s.bboxBottom ? y - s.bboxBottom : 0.0;
  BkValue_AssignReal(result, std::sqrt(dx * dx + dy * dy));
}

namespace {

// Off the grid by 0.001 or more; k is the nearest multiple, halves to even.
bool OffGrid(double position, double snap) {
  if (!(snap > 0.0)) return false;
  const double k = std::nearbyint(position / snap);
  return std::fabs(position - k * snap) >= 0.001;
}

}  // namespace

void F_place_snapped(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const double hsnap = BkGR(a.data(), 0), vsnap = BkGR(a.data(), 1);
  const CObjInstance* caller = Instance_Cast(self);
  if (!caller) {
    ShowRuntimeError("place_snapped() can only be called from an instance\n");
    return;
  }
  CollisionResult_SetBool(result, !OffGrid(caller->x, hsnap) && !OffGrid(caller->y, vsnap));
}
