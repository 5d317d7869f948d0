// The builtin variables the instance layer owns: the instance variables (which act on
// self) and the globals of rooms, views and input, with the accessors of instance fields
// their getters and setters share. Conventions: runner/script/builtin_variable_rows.h.
#pragma once

#include "runner/instance/instance.h"
#include "runner/script/builtin_variable_rows.h"

namespace bvar {

// Instance variables, in registration order of the groups.
Rows InstanceMotionRows();        // x .. gravity_direction
Rows InstanceIdentityRows();      // in_collision_tree .. bbox_bottom
Rows InstanceImageRows();         // sprite_index .. mask_index
Rows InstancePathTimelineRows();  // path_index .. timeline_loop
Rows InstanceAsyncMapRows();      // async_load, event_data
Rows InstancePhysicsRows();       // phy_rotation .. phy_col_normal_y
Rows InstanceDisplayRows();       // display_aa, delta_time, webgl_enabled
Rows InstanceLayerRows();         // layer .. drawn_by_sequence
// Global variables of rooms, views and input.
Rows GlobalRoomRows();            // room, room_first, room_last
Rows GlobalRoomInstanceRows();    // instance_count, instance_id
Rows GlobalRoomPropertyRows();    // room_width .. view_current
Rows GlobalViewRows();            // view_visible .. view_camera
Rows GlobalInputRows();           // mouse_x .. keyboard_string

// ---- Instance field accessors -------------------------------------------------------------
// A float field of the instance state: read widened, written narrowed.
template <float InstanceState::*Field>
bool GetStateFloat(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetReal(out, instance->state.*Field) : SetUndefined(out);
}
template <float InstanceState::*Field>
bool SetStateFloat(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->state.*Field = NarrowToFloat(Number(value));
  return true;
}
// A float written through the instance's own setter, which keeps derived values in step.
template <void (CObjInstance::*Setter)(float)>
bool SetStateThrough(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  (instance->*Setter)(NarrowToFloat(Number(value)));
  return true;
}
// A bit of the instance's flags word as 0 or 1.
template <uint32_t Bit>
bool GetInstanceFlag(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetFlag(out, instance->instanceFlags, Bit) : SetUndefined(out);
}

}  // namespace bvar
