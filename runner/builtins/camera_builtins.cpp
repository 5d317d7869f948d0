// The camera builtins (camera_*): create, configure, apply and read cameras.
//
// Each presets its result to -1 and checks its argument count (reporting a wrong count
// under its own name, then changing nothing). A camera id that names no camera is no
// error: the builtin returns quietly with the result still -1.
#include <cstdio>

#include "runner/base/runtime_error.h"
#include "runner/builtins/camera_builtins.h"
#include "runner/render/camera_manager.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/value_holder.h"

namespace {

bool CountIs(int argc, int expected, const char* message) {
  if (argc == expected) return true;
  ShowRuntimeError("%s", message);
  return false;
}

// The camera argument 0 names, null when none.
ViewCamera* CameraArg(BkValue* args) { return Cameras().GetCamera(BkGI32(args, 0)); }

void MatrixResult(BkValue& result, const Matrix4& m) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
  // From the last down, so the array has its length at the first store.
  for (int32_t i = 15; i >= 0; --i) {
    ValueHolder element;
    BkValue_ConstructReal(element.v, m.m[i]);
    ValueArray_StoreElement(result, element.v, nullptr, i);
  }
}

// The 16 numbers of an array argument, row-major; false after reporting what is wrong.
bool MatrixArg(BkValue& value, Matrix4& out, const char* name) {
  if (BkValue_Kind(value) != KIND_ARRAY || !value.arr) {
    ShowRuntimeError("%s() - array invalid (has it been created properly?)", name);
    return false;
  }
  if (ValueArray_Length(value.arr) != 16) {
    ShowRuntimeError("%s() - must be 16 entries in array", name);
    return false;
  }
  for (int32_t i = 0; i < 16; ++i) out.m[i] = static_cast<float>(BkValue_ToReal(*ValueArray_At(value.arr, i)));
  return true;
}

void SetReal(BkValue& result, double value) { BkValue_AssignReal(result, value); }

}  // namespace

ZV_CAMERA_BUILTIN(camera_create) {
  SetReal(result, -1);
  if (!CountIs(argc, 0, "camera_create() - doesn't take any arguments")) return;
  SetReal(result, Cameras().CreateCamera()->id);
}

ZV_CAMERA_BUILTIN(camera_create_view) {
  SetReal(result, -1);
  if (argc < 4) {
    ShowRuntimeError("camera_create_view() - must have at least 4 arguments");
    return;
  }
  ViewCamera* camera = Cameras().CreateCamera();
  camera->viewX = BkGF(args, 0);
  camera->viewY = BkGF(args, 1);
  camera->viewWidth = BkGF(args, 2);
  camera->viewHeight = BkGF(args, 3);
  camera->angle = argc > 4 ? BkGF(args, 4) : 0.0f;
  camera->target = argc > 5 ? BkGI32(args, 5) : -1;
  // Unlike a plain new camera, a view camera follows at unlimited speed by default.
  camera->speedX = argc > 6 ? BkGF(args, 6) : -1.0f;
  camera->speedY = argc > 7 ? BkGF(args, 7) : -1.0f;
  camera->borderX = argc > 8 ? BkGF(args, 8) : 0.0f;
  camera->borderY = argc > 9 ? BkGF(args, 9) : 0.0f;
  camera->Rebuild();
  SetReal(result, camera->id);
}

ZV_CAMERA_BUILTIN(camera_destroy) {
  SetReal(result, -1);
  if (!CountIs(argc, 1, "camera_destroy() - wrong number of arguments")) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  if (Cameras().activeCamera == camera) Cameras().activeCamera = nullptr;
  Cameras().DestroyCamera(camera->id);
}

ZV_CAMERA_BUILTIN(camera_apply) {
  SetReal(result, -1);
  if (!CountIs(argc, 1, "camera_apply() - wrong number of arguments")) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  camera->Update();
  Cameras().activeCamera = camera;
}

ZV_CAMERA_BUILTIN(camera_copy_transforms) {
  SetReal(result, -1);
  if (!CountIs(argc, 2, "camera_copy_transforms() - wrong number of arguments")) return;
  ViewCamera* destination = Cameras().GetCamera(BkGI32(args, 0));
  if (!destination) {
    ShowRuntimeError("camera_copy_transforms() - camera to copy to doesn't exist");
    return;
  }
  ViewCamera* source = Cameras().GetCamera(BkGI32(args, 1));
  if (!source) {
    ShowRuntimeError("camera_copy_transforms() - camera to copy from doesn't exist");
    return;
  }
  if (source == destination) {
    ShowRuntimeError("camera_copy_transforms() - source and destination cameras are the same");
    return;
  }
  destination->viewX = source->viewX;
  destination->viewY = source->viewY;
  destination->viewWidth = source->viewWidth;
  destination->viewHeight = source->viewHeight;
  destination->speedX = source->speedX;
  destination->speedY = source->speedY;
  destination->borderX = source->borderX;
  destination->borderY = source->borderY;
  destination->angle = source->angle;
  destination->SetViewMatrix(source->viewMatrix);
  destination->SetProjMatrix(source->projMatrix);
}

ZV_CAMERA_BUILTIN(camera_get_active) {
  const ViewCamera* camera = Cameras().activeCamera;
  SetReal(result, camera ? camera->id : -1);
}

ZV_CAMERA_BUILTIN(camera_get_default) {
  SetReal(result, Cameras().GetCamera(Camera_DefaultId()) ? Camera_DefaultId() : -1);
}

ZV_CAMERA_BUILTIN(camera_set_default) {
  if (argc < 1) return;
  const int32_t id = BkGI32(args, 0);
  if (Cameras().GetCamera(id)) Camera_DefaultId() = id;
}

namespace {

template <void (ViewCamera::*Set)(const Matrix4&)>
void SetMatrix(BkValue& result, int argc, BkValue* args, const char* name) {
  SetReal(result, -1);
  char message[96];
  std::snprintf(message, sizeof message, "%s() - wrong number of arguments", name);
  if (!CountIs(argc, 2, message)) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  Matrix4 m;
  if (!MatrixArg(args[1], m, name)) return;
  if (camera->dirty) camera->Rebuild();
  (camera->*Set)(m);
}

}  // namespace

ZV_CAMERA_BUILTIN(camera_set_view_mat) {
  SetMatrix<&ViewCamera::SetViewMatrix>(result, argc, args, "camera_set_view_mat");
}
ZV_CAMERA_BUILTIN(camera_set_proj_mat) {
  SetMatrix<&ViewCamera::SetProjMatrix>(result, argc, args, "camera_set_proj_mat");
}

#define ZV_CAMERA_SCRIPT_SETTER(name, method)                                     \
  ZV_CAMERA_BUILTIN(name) {                                                       \
    SetReal(result, -1);                                                          \
    if (!CountIs(argc, 2, #name "() - wrong number of arguments")) return;        \
    if (ViewCamera* camera = CameraArg(args)) camera->method(args[1]);            \
  }
ZV_CAMERA_SCRIPT_SETTER(camera_set_update_script, SetUpdateScript)
ZV_CAMERA_SCRIPT_SETTER(camera_set_begin_script, SetBeginScript)
ZV_CAMERA_SCRIPT_SETTER(camera_set_end_script, SetEndScript)

// Setters of two floats; `moves` marks the camera's matrices out of date.
#define ZV_CAMERA_PAIR_SETTER(name, first, second, moves)                         \
  ZV_CAMERA_BUILTIN(name) {                                                       \
    SetReal(result, -1);                                                          \
    if (!CountIs(argc, 3, #name "() - wrong number of arguments")) return;        \
    ViewCamera* camera = CameraArg(args);                                         \
    if (!camera) return;                                                          \
    camera->first = BkGF(args, 1);                                                \
    camera->second = BkGF(args, 2);                                               \
    if (moves) camera->dirty = true;                                              \
  }
ZV_CAMERA_PAIR_SETTER(camera_set_view_pos, viewX, viewY, true)
ZV_CAMERA_PAIR_SETTER(camera_set_view_size, viewWidth, viewHeight, true)
ZV_CAMERA_PAIR_SETTER(camera_set_view_speed, speedX, speedY, false)
ZV_CAMERA_PAIR_SETTER(camera_set_view_border, borderX, borderY, false)

ZV_CAMERA_BUILTIN(camera_set_view_angle) {
  SetReal(result, -1);
  if (!CountIs(argc, 2, "camera_set_view_angle() - wrong number of arguments")) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  camera->angle = BkGF(args, 1);
  camera->dirty = true;
}

ZV_CAMERA_BUILTIN(camera_set_view_target) {
  SetReal(result, -1);
  if (!CountIs(argc, 2, "camera_set_view_target() - wrong number of arguments")) return;
  if (ViewCamera* camera = CameraArg(args)) camera->target = BkGI32(args, 1);
}

ZV_CAMERA_BUILTIN(camera_get_view_mat) {
  SetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_view_mat() - wrong number of arguments")) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  if (camera->dirty) camera->Rebuild();
  MatrixResult(result, camera->viewMatrix);
}

ZV_CAMERA_BUILTIN(camera_get_proj_mat) {
  SetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_proj_mat() - wrong number of arguments")) return;
  ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  if (camera->dirty) camera->Rebuild();
  Matrix4 projection;
  camera->GetDeviceProjection(projection);
  MatrixResult(result, projection);
}

#define ZV_CAMERA_SCRIPT_GETTER(name, field)                                      \
  ZV_CAMERA_BUILTIN(name) {                                                       \
    SetReal(result, -1);                                                          \
    if (!CountIs(argc, 1, #name "() - wrong number of arguments")) return;        \
    if (ViewCamera* camera = CameraArg(args)) BkValue_Assign(result, camera->field); \
  }
ZV_CAMERA_SCRIPT_GETTER(camera_get_update_script, updateScript)
ZV_CAMERA_SCRIPT_GETTER(camera_get_begin_script, beginScript)
ZV_CAMERA_SCRIPT_GETTER(camera_get_end_script, endScript)

#define ZV_CAMERA_FLOAT_GETTER(name, field)                                       \
  ZV_CAMERA_BUILTIN(name) {                                                       \
    SetReal(result, -1);                                                          \
    if (!CountIs(argc, 1, #name "() - wrong number of arguments")) return;        \
    if (const ViewCamera* camera = CameraArg(args)) SetReal(result, camera->field); \
  }
ZV_CAMERA_FLOAT_GETTER(camera_get_view_x, viewX)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_y, viewY)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_width, viewWidth)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_height, viewHeight)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_speed_x, speedX)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_speed_y, speedY)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_border_x, borderX)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_border_y, borderY)
ZV_CAMERA_FLOAT_GETTER(camera_get_view_angle, angle)

ZV_CAMERA_BUILTIN(camera_get_view_target) {
  SetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_view_target() - wrong number of arguments")) return;
  const ViewCamera* camera = CameraArg(args);
  if (!camera) return;
  if (camera->target < 0) {
    SetReal(result, camera->target);
    return;
  }
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructRef(result, REFTYPE_INSTANCE, camera->target);
}
