// Activation and deactivation of instances.
//
// Changing the flag is immediate (passes and queries skip a deactivated instance at
// once), but the room moves the instance between its active and deactivated lists only
// when it applies the recorded changes; until then lookups find a re-activated instance
// through the activation-change set.
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"

namespace {

void MarkListsChanged() {
  InstanceListMarks& marks = InstanceLists_Changed();
  marks.activeChanged = true;
  marks.deactivatedChanged = true;
}

}  // namespace

void Instance_Activate(CObjInstance* instance) {
  if (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) InstanceCollections_AddToSet(instance);
  const bool wasDeactivated = (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
  if (wasDeactivated) instance->RefreshSpatialEntry();
  instance->instanceFlags &= ~INSTANCE_FLAG_DEACTIVATED;
  if (wasDeactivated) MarkListsChanged();
}

void CObjInstance::Deactivate() {
  if (!(instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST)) InstanceCollections_AddToSet(this);
  const bool wasDeactivated = (instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
  instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  if (!wasDeactivated) MarkListsChanged();
}

void CObjInstance::SetCollisionSpaceFlags(uint32_t flags) {
  flags &= INSTANCE_COLLISION_SPACE_FLAGS;
  if ((instanceFlags & INSTANCE_COLLISION_SPACE_FLAGS) == flags) return;
  instanceFlags = (instanceFlags & ~INSTANCE_COLLISION_SPACE_FLAGS) | flags;
  MarkListsChanged();
}

void CObjInstance::SetDeactivated(bool deactivated) {
  const bool wasDeactivated = (instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
  if (wasDeactivated == deactivated) return;
  if (!deactivated) RefreshSpatialEntry();
  SetFlag(INSTANCE_FLAG_DEACTIVATED, deactivated);
  MarkListsChanged();
}
