// The object of an instance: the immediate change (construction, room loading), the
// pending change of a step, and copying one instance onto another.
//
// A pending change takes the new object's template at once (scripts see the new sprite
// and solidity in the same step) but leaves the per-object instance lists alone until
// the deferred-change step, because those lists may be being walked by the pass that
// made the change.
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/value/array.h"
#include "runner/value/gc_context.h"

namespace {

// Either keeps a non-solid object's instances in the collision trees.
constexpr int32_t kObjectKeepsInstancesInTree = OBJECT_RECORD_HAS_COLLISION_EVENTS | OBJECT_RECORD_KEPT_IN_TREES;

}  // namespace

void CObjInstance::SetSolid(bool solid) {
  if (solid) {
    instanceFlags |= INSTANCE_FLAG_SOLID;
    MarkBoundsDirty();
    RefreshSpatialEntry();
    return;
  }
  instanceFlags &= ~INSTANCE_FLAG_SOLID;
  const bool kept = g_CollisionAllInstancesMode || (object && (object->flags & kObjectKeepsInstancesInTree) != 0);
  if (!kept) RemoveFromCollisionTree();
}

void CObjInstance::TakeObjectTemplate() {
  state.maskIndex = object->maskIndex;
  SetSolid((object->flags & OBJECT_RECORD_SOLID) != 0);
  SetFlag(INSTANCE_FLAG_VISIBLE, (object->flags & OBJECT_RECORD_VISIBLE) != 0);
  SetFlag(INSTANCE_FLAG_PERSISTENT, (object->flags & OBJECT_RECORD_PERSISTENT) != 0);
  SetSpriteIndex(object->spriteIndex);
}

void CObjInstance::SetObjectIndex(int32_t index, bool link) {
  if (object) Object_RemoveInstance(object, this);
  objectIndex = index == -1 ? 0 : index;
  // -1 reads back as object 0 but finds no record: the instance stays without an object.
  object = index == -1 ? nullptr : Object_GetRecord(index);
  if (!object) return;
  if (link) Object_AddInstance(object, this);
  state.depth = static_cast<float>(object->depth);
  TakeObjectTemplate();
  SetFlag(INSTANCE_FLAG_ROLLBACK_MANAGED, object->managed);
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::ChangeObjectPending(int32_t index) {
  PendingObjectChanges_Add(this);
  instanceFlags |= INSTANCE_FLAG_OBJECT_CHANGE_PENDING;
  // A second change in one step keeps the first old object: that is the list it sits in.
  if (state.pendingOldObject < 0) state.pendingOldObject = object ? objectIndex : -1;
  objectIndex = index;
  object = Object_GetRecord(index);
  if (!object) return;
  TakeObjectTemplate();
  RecreatePhysicsFixture(nullptr);
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::CommitObjectChange() {
  if (state.pendingOldObject >= 0) Object_RemoveInstance(Object_GetRecord(state.pendingOldObject), this);
  state.pendingOldObject = -1;
  if (object) Object_AddInstance(object, this);
}

// There is no physics world yet, so an instance never has a body to rebuild.
void CObjInstance::RecreatePhysicsFixture(void* /*room*/) {}

void CObjInstance::CopyFrom(const CObjInstance* source, bool link) {
  if (object) Object_RemoveInstance(object, this);
  state.lastFrameCount = -1.0f;
  const InstanceState& from = source->state;
  instanceId = source->instanceId;
  state.spriteIndex = from.spriteIndex;
  state.sequenceHead = from.sequenceHead;
  state.previousSequenceHead = from.previousSequenceHead;
  state.sequenceHeadDirection = from.sequenceHeadDirection;
  state.imageIndex = from.imageIndex;
  state.imageSpeed = from.imageSpeed;
  state.pendingFrameAdvance = from.pendingFrameAdvance;
  state.imageXScale = from.imageXScale;
  state.imageYScale = from.imageYScale;
  state.imageAngle = from.imageAngle;
  state.imageAlpha = from.imageAlpha;
  state.imageBlend = from.imageBlend;
  state.maskIndex = from.maskIndex;
  state.depth = from.depth;
  x = source->x;
  y = source->y;
  state.xprevious = from.xprevious;
  state.yprevious = from.yprevious;
  state.xstart = from.xstart;
  state.ystart = from.ystart;
  state.direction = from.direction;
  state.speed = from.speed;
  state.friction = from.friction;
  state.gravityDirection = from.gravityDirection;
  state.gravity = from.gravity;
  state.hspeed = from.hspeed;
  state.vspeed = from.vspeed;
  if (source->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) {
    MarkBoundsDirty();
    RefreshSpatialEntry();
  }
  state.bboxLeft = from.bboxLeft;
  state.bboxTop = from.bboxTop;
  state.bboxRight = from.bboxRight;
  state.bboxBottom = from.bboxBottom;
  objectIndex = source->objectIndex;
  object = source->object;
  if (link && object) Object_AddInstance(object, this);
  for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i) state.alarms[i] = from.alarms[i];
  if (source->properties) CopyVariablesFrom(source, false);
  instanceFlags = source->instanceFlags;
  if (from.pathTimeline) PathTimeline() = *from.pathTimeline;
  state.creationCode = from.creationCode;
  state.preCreationCode = from.preCreationCode;
  state.layerId = from.layerId;
}

void CObjInstance::CopyVariablesFrom(const CObjInstance* source, bool keepMap) {
  if (properties && !keepMap) ReleaseMembers(false);
  if (!source->properties) return;
  GCContextScope scope(this);
  const PropertyTable* table = source->properties;
  for (int32_t i = 0; i < table->capacity; ++i) {
    const PropertyEntry entry = table->entries[i];
    if (entry.hash == 0 || BkValue_Kind(*entry.value) == KIND_UNSET) continue;
    SetVariable(PropertyEntry_SlotId(entry), ARRAY_INDEX_NONE, *entry.value);
  }
}
