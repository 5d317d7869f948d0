// The camera and view builtins: camera_* work on the camera manager's cameras, view_* are
// the call forms of the view builtin variables (view_camera, view_visible, the ports and
// view_surface_id).
#pragma once

#include "runner/value/value.h"

#define ZV_CAMERA_BUILTIN(name)                                                                  \
  void F_##name([[maybe_unused]] BkValue& result, [[maybe_unused]] BkObjectBase* self,           \
                [[maybe_unused]] BkObjectBase* other, [[maybe_unused]] int argc, [[maybe_unused]] BkValue* args)

// Registers the 34 camera builtins, then the 14 view builtins, in that fixed order.
void Camera_RegisterBuiltins();
