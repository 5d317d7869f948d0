// Instance variables of identity, flags, alarms, depth and the bounding box:
// in_collision_tree .. bbox_bottom.
#include <cstring>

#include "runner/instance/object_table.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/base/runtime_error.h"

namespace {

using namespace bvar;

// Object flags that keep instances in the collision tree when they are not solid.
constexpr int32_t kObjectKeepsInstancesInTree = 0x28;

// Nonzero rule, on the number narrowed to float.
template <uint32_t Bit>
bool SetFlagNonzero(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetFlag(Bit, NonzeroRule(NarrowToFloat(Number(value))));
  return true;
}

bool Get_object_index(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetRef(out, REFTYPE_OBJECT, instance->objectIndex) : SetUndefined(out);
}

bool Get_id(BkObjectBase* self, int32_t, BkValue* out) {
  if (const CObjInstance* instance = Instance_Cast(self)) return SetRef(out, REFTYPE_INSTANCE, instance->instanceId);
  if (self && self->className && std::strcmp(self->className, "Object") == 0) return SetReal(out, -1.0);
  return SetUndefined(out);
}

bool Get_alarm(BkObjectBase* self, int32_t index, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  return SetReal(out, Instance_GetAlarm(instance, ClampIndex(index, INSTANCE_ALARM_COUNT)));
}
bool Set_alarm(BkObjectBase* self, int32_t index, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetAlarm(ClampIndex(index, INSTANCE_ALARM_COUNT), Real_TruncateToInt32(Number(value)));
  return true;
}

bool Set_solid(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  if (NonzeroRule(NarrowToFloat(Number(value)))) {
    instance->instanceFlags |= INSTANCE_FLAG_SOLID | INSTANCE_FLAG_BBOX_DIRTY;
    instance->RefreshSpatialEntry();
    return true;
  }
  instance->instanceFlags &= ~INSTANCE_FLAG_SOLID;
  const bool objectKeepsTree = instance->object && (instance->object->flags & kObjectKeepsInstancesInTree) != 0;
  if (!g_CollisionAllInstancesMode && !objectKeepsTree) instance->RemoveFromCollisionTree();
  return true;
}

bool Get_collision_space(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2) return SetReal(out, 2.0);
  return SetFlag(out, instance->instanceFlags, INSTANCE_FLAG_COLLISION_SPACE_1);
}

bool Set_depth(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  // Warned first: a report that returns does not stop the write.
  if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1)
    ShowRuntimeError("Can't set depth on instance on ui layers");
  const float depth = NarrowToFloat(Number(value));
  if (depth != instance->state.depth) {
    instance->state.depth = depth;
    DepthChangedList_Add(instance);
  }
  return true;
}

// A bounding-box edge, brought up to date first.
template <float InstanceState::*Edge>
bool GetBBoxEdge(BkObjectBase* self, int32_t, BkValue* out) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  if (instance->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
  return SetReal(out, instance->state.*Edge);
}

constexpr Row kRows[] = {
    {"in_collision_tree", GetInstanceFlag<INSTANCE_FLAG_IN_COLLISION_TREE>, nullptr},
    {"object_index", Get_object_index, nullptr},
    {"id", Get_id, nullptr},
    {"alarm", Get_alarm, Set_alarm},
    {"solid", GetInstanceFlag<INSTANCE_FLAG_SOLID>, Set_solid},
    {"visible", GetInstanceFlag<INSTANCE_FLAG_VISIBLE>, SetFlagNonzero<INSTANCE_FLAG_VISIBLE>},
    {"managed", GetInstanceFlag<INSTANCE_FLAG_ROLLBACK_MANAGED>, nullptr},
    {"collision_space", Get_collision_space, nullptr},
    {"persistent", GetInstanceFlag<INSTANCE_FLAG_PERSISTENT>, SetFlagNonzero<INSTANCE_FLAG_PERSISTENT>},
    {"depth", GetStateFloat<&InstanceState::depth>, Set_depth},
    {"bbox_left", GetBBoxEdge<&InstanceState::bboxLeft>, nullptr},
    {"bbox_right", GetBBoxEdge<&InstanceState::bboxRight>, nullptr},
    {"bbox_top", GetBBoxEdge<&InstanceState::bboxTop>, nullptr},
    {"bbox_bottom", GetBBoxEdge<&InstanceState::bboxBottom>, nullptr},
};

}  // namespace

bvar::Rows bvar::InstanceIdentityRows() { return kRows; }
