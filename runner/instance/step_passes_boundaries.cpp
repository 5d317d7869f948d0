// The boundary pass: Outside Room fires once each time an instance leaves the room (the
// outside flag remembers that it is out), Intersect Boundary fires in every pass while
// an instance touches or crosses an edge. An instance with a sprite or mask is judged by
// its bounding box, any other by its position.
//
// The view events (Outside View and Intersect View Boundary, subtypes 40-47 and 50-57)
// need the cameras of the renderer and are not raised yet.
#include "runner/instance/step_passes.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/sprite/sprite.h"

namespace {

struct Box {
  float left, top, right, bottom;
};

// The bounding box when the instance has a sprite or mask; false for a bare position.
bool InstanceBox(CObjInstance* instance, Box& box) {
  const InstanceState& s = instance->state;
  if (!Sprite_GetByIndex(s.spriteIndex) && !Sprite_GetByIndex(s.maskIndex)) return false;
  if (instance->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
  box = {s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom};
  return true;
}

bool PositionOutside(const CObjInstance* instance, float width, float height) {
  return instance->x < 0.0f || instance->x > width || instance->y < 0.0f || instance->y > height;
}

void Dispatch(CObjInstance* instance, int32_t subtype) {
  Instance_PerformEventSafe(instance, instance, EVENT_OTHER, subtype);
}

}  // namespace

void EventPass_Boundaries() {
  const CRoom* room = CurrentRoom_Get();
  if (!room) return;
  const float width = static_cast<float>(room->width);
  const float height = static_cast<float>(room->height);

  EventPass_ForEachInstance(EVENT_OTHER, EVENT_OTHER_OUTSIDE_ROOM, EventPass_NewStamp(), [&](CObjInstance* instance) {
    Box b;
    const bool outside = InstanceBox(instance, b)
                             ? b.right < 0.0f || b.left > width || b.bottom < 0.0f || b.top > height
                             : PositionOutside(instance, width, height);
    if (outside && !(instance->instanceFlags & INSTANCE_FLAG_OUTSIDE_ROOM)) Dispatch(instance, EVENT_OTHER_OUTSIDE_ROOM);
    instance->SetFlag(INSTANCE_FLAG_OUTSIDE_ROOM, outside);
  });

  EventPass_ForEachInstance(EVENT_OTHER, EVENT_OTHER_INTERSECT_BOUNDARY, EventPass_NewStamp(), [&](CObjInstance* instance) {
    // Instances on view user-interface layers have no room to leave.
    if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) return;
    Box b;
    const bool crossing = InstanceBox(instance, b)
                              ? b.left < 0.0f || b.right > width || b.top < 0.0f || b.bottom > height
                              : PositionOutside(instance, width, height);
    if (crossing) Dispatch(instance, EVENT_OTHER_INTERSECT_BOUNDARY);
  });
}
