// Activation and deactivation by object, by collision space and by region. The trailing
// space argument is optional; without it the caller's collision space is used.
#include <vector>

#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/room_instances.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

int32_t SpaceArgument(BkObjectBase* self, int argc, BkValue* args, int n) {
  return argc > n && args ? BkGI32(args, n) : Collision_CallerSpace(self);
}

// notme: the caller stays (or becomes again) active.
void KeepCallerActive(BkObjectBase* self) {
  CObjInstance* caller = Instance_Cast(self);
  if (caller && !caller->IsGone() && (caller->instanceFlags & INSTANCE_FLAG_DEACTIVATED)) Instance_Activate(caller);
}

}  // namespace

void F_instance_activate_all(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  const int32_t space = SpaceArgument(self, argc, args, 0);
  const std::vector<CObjInstance*> list = Instance_ListDeactivatedInSpace(space, nullptr);
  for (CObjInstance* instance : list)
    if ((instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) && !instance->IsGone()) Instance_Activate(instance);
}

void F_instance_activate_object(BkValue&, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const int32_t id = BkGI32(a.data(), 0);
  Instance_ActivateById(self, other, id, SpaceArgument(self, argc, args, 1));
}

void F_instance_activate_region(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<5> a(argc, args);
  ActivationRegion& region = Instance_ActivationRegion();
  region.x1 = BkGF(a.data(), 0), region.y1 = BkGF(a.data(), 1);
  region.x2 = region.x1 + BkGF(a.data(), 2), region.y2 = region.y1 + BkGF(a.data(), 3);
  region.inside = BkGB(a.data(), 4);
  Instance_ListDeactivatedInSpace(SpaceArgument(self, argc, args, 5), Instance_ActivateRegionFilter);
}

void F_instance_deactivate_all(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const bool notme = BkGB(a.data(), 0);
  const std::vector<CObjInstance*> list = Instance_ListActiveInSpace(SpaceArgument(self, argc, args, 1), nullptr);
  for (CObjInstance* instance : list) instance->Deactivate();
  if (notme) KeepCallerActive(self);
}

void F_instance_deactivate_object(BkValue&, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const int32_t id = BkGI32(a.data(), 0);
  const int32_t space = SpaceArgument(self, argc, args, 1);
  std::vector<CObjInstance*> targets;
  InstanceIterator it;
  it.Start(id, self, other);
  for (; BkObjectBase* current = it.Current(); it.Advance()) {
    CObjInstance* instance = Instance_Cast(current);
    if (instance && instance->IsActive() && Instance_InCollisionSpace(instance, space)) targets.push_back(instance);
  }
  for (CObjInstance* instance : targets) instance->Deactivate();
}

void F_instance_deactivate_region(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<6> a(argc, args);
  const float left = BkGF(a.data(), 0), top = BkGF(a.data(), 1);
  const float right = left + BkGF(a.data(), 2), bottom = top + BkGF(a.data(), 3);
  const bool inside = BkGB(a.data(), 4), notme = BkGB(a.data(), 5);
  const int32_t space = SpaceArgument(self, argc, args, 6);
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  std::vector<CObjInstance*> candidates = room->instances.ToVector();
  // Instances activated this step still sit in the deactivated list.
  if (!Instance_Collections().set.empty())
    candidates.insert(candidates.end(), room->deactivated.begin(), room->deactivated.end());
  for (CObjInstance* instance : candidates) {
    if (!instance->IsActive() || !Instance_InCollisionSpace(instance, space)) continue;
    instance->PrepareForCollisionTest(true);
    const InstanceState& s = instance->state;
    const bool misses = s.bboxTop > bottom || s.bboxBottom < top || s.bboxLeft > right || s.bboxRight < left;
    if (misses != inside) instance->Deactivate();
  }
  if (notme) KeepCallerActive(self);
}
