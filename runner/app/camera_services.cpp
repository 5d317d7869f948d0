// What the application lends the camera manager, which lives below instances and rooms:
// the followed target's position, the current room's size and view cameras, and the
// hidden instance that is self for camera scripts called by index.
//
// Lent during static initialisation (see services_lent.cpp).
#include "runner/draw/surface_table.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/render/camera_manager.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/value/gc.h"

namespace {

// Destroyed, deactivated or waiting for a deferred destruction.
constexpr uint32_t kNotFollowable = INSTANCE_INACTIVE_MASK;

CObjInstance* FollowedInstance(int32_t target) {
  if (target < kFirstInstanceId) {
    ObjectRecord* object = Object_GetRecord(target);
    if (!object) return nullptr;
    for (CObjInstance* instance : object->instances)
      if (instance && (instance->instanceFlags & kNotFollowable) == 0) return instance;
    return nullptr;
  }
  CObjInstance* instance = Instance_FindById(target);
  return instance && (instance->instanceFlags & kNotFollowable) == 0 ? instance : nullptr;
}

bool TargetPosition(int32_t target, float* x, float* y) {
  CObjInstance* instance = FollowedInstance(target);
  if (!instance) return false;
  if (instance->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
  *x = instance->x;
  *y = instance->y;
  return true;
}

bool RoomSize(int32_t* width, int32_t* height) {
  const CRoom* room = CurrentRoom_Get();
  if (!room) return false;
  *width = room->width;
  *height = room->height;
  return true;
}

bool RoomViewCameras(int32_t ids[8]) {
  const CRoom* room = CurrentRoom_Get();
  if (!room) return false;
  for (int32_t view = 0; view < 8; ++view) ids[view] = room->views[view].cameraId;
  return true;
}

// The script instance is a root of the collector while it exists.
BkObjectBase* ScriptInstanceRoot() { return Cameras().scriptInstance; }

BkObjectBase* MakeScriptInstance() {
  static const bool registered = (GC_AddAuxiliaryInstanceSource(ScriptInstanceRoot), true);
  (void)registered;
  // In no room and under no id: only camera scripts see it.
  return new CObjInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
}

void FreeScriptInstance(BkObjectBase* instance) {
  // The manager forgets it right after this; nothing else holds it.
  delete static_cast<CObjInstance*>(instance);
}

bool LendCameraServices() {
  CameraServices& services = Camera_Services();
  services.targetPosition = TargetPosition;
  services.roomSize = RoomSize;
  services.roomViewCameras = RoomViewCameras;
  services.makeScriptInstance = MakeScriptInstance;
  services.freeScriptInstance = FreeScriptInstance;
  services.forgetSurfaceCamera = Surface_ForgetCamera;
  return true;
}

[[maybe_unused]] const bool g_CameraServicesLent = LendCameraServices();

}  // namespace
