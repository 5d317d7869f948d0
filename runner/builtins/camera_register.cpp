// Registration of the camera and view builtins, in their fixed order.
#include "runner/builtins/camera_builtins.h"
#include "runner/value/builtin_rows.h"

#define ZV_CAMERA_ROW(name, count) ZV_BUILTIN(name, count, true)
#define X(name) ZV_CAMERA_BUILTIN(name);
X(camera_create) X(camera_create_view) X(camera_destroy) X(camera_apply) X(camera_copy_transforms)
X(camera_get_active) X(camera_get_default) X(camera_set_default) X(camera_set_view_mat) X(camera_set_proj_mat)
X(camera_set_update_script) X(camera_set_begin_script) X(camera_set_end_script) X(camera_set_view_pos)
X(camera_set_view_size) X(camera_set_view_speed) X(camera_set_view_border) X(camera_set_view_angle)
X(camera_set_view_target) X(camera_get_view_mat) X(camera_get_proj_mat) X(camera_get_update_script)
X(camera_get_begin_script) X(camera_get_end_script) X(camera_get_view_x) X(camera_get_view_y)
X(camera_get_view_width) X(camera_get_view_height) X(camera_get_view_speed_x) X(camera_get_view_speed_y)
X(camera_get_view_border_x) X(camera_get_view_border_y) X(camera_get_view_angle) X(camera_get_view_target)
X(view_get_camera) X(view_get_visible) X(view_get_xport) X(view_get_yport) X(view_get_wport) X(view_get_hport)
X(view_get_surface_id) X(view_set_camera) X(view_set_visible) X(view_set_xport) X(view_set_yport)
X(view_set_wport) X(view_set_hport) X(view_set_surface_id)
#undef X

namespace {

// clang-format off
constexpr BuiltinRow kCameraBuiltins[] = {
    ZV_CAMERA_ROW(camera_create, 0),
    ZV_CAMERA_ROW(camera_create_view, -1),  // 4 to 10
    ZV_CAMERA_ROW(camera_destroy, 1),
    ZV_CAMERA_ROW(camera_apply, 1),
    ZV_CAMERA_ROW(camera_copy_transforms, 2),
    ZV_CAMERA_ROW(camera_get_active, -1),
    ZV_CAMERA_ROW(camera_get_default, -1),
    ZV_CAMERA_ROW(camera_set_default, -1),
    ZV_CAMERA_ROW(camera_set_view_mat, 2),
    ZV_CAMERA_ROW(camera_set_proj_mat, 2),
    ZV_CAMERA_ROW(camera_set_update_script, 2),
    ZV_CAMERA_ROW(camera_set_begin_script, 2),
    ZV_CAMERA_ROW(camera_set_end_script, 2),
    ZV_CAMERA_ROW(camera_set_view_pos, 3),
    ZV_CAMERA_ROW(camera_set_view_size, 3),
    ZV_CAMERA_ROW(camera_set_view_speed, 3),
    ZV_CAMERA_ROW(camera_set_view_border, 3),
    ZV_CAMERA_ROW(camera_set_view_angle, 2),
    ZV_CAMERA_ROW(camera_set_view_target, 2),
    ZV_CAMERA_ROW(camera_get_view_mat, 1),
    ZV_CAMERA_ROW(camera_get_proj_mat, 1),
    ZV_CAMERA_ROW(camera_get_update_script, 1),
    ZV_CAMERA_ROW(camera_get_begin_script, 1),
    ZV_CAMERA_ROW(camera_get_end_script, 1),
    ZV_CAMERA_ROW(camera_get_view_x, 1),
    ZV_CAMERA_ROW(camera_get_view_y, 1),
    ZV_CAMERA_ROW(camera_get_view_width, 1),
    ZV_CAMERA_ROW(camera_get_view_height, 1),
    ZV_CAMERA_ROW(camera_get_view_speed_x, 1),
    ZV_CAMERA_ROW(camera_get_view_speed_y, 1),
    ZV_CAMERA_ROW(camera_get_view_border_x, 1),
    ZV_CAMERA_ROW(camera_get_view_border_y, 1),
    ZV_CAMERA_ROW(camera_get_view_angle, 1),
    ZV_CAMERA_ROW(camera_get_view_target, 1),
    ZV_CAMERA_ROW(view_get_camera, 1),
    ZV_CAMERA_ROW(view_get_visible, 1),
    ZV_CAMERA_ROW(view_get_xport, 1),
    ZV_CAMERA_ROW(view_get_yport, 1),
    ZV_CAMERA_ROW(view_get_wport, 1),
    ZV_CAMERA_ROW(view_get_hport, 1),
    ZV_CAMERA_ROW(view_get_surface_id, 1),
    ZV_CAMERA_ROW(view_set_camera, 2),
    ZV_CAMERA_ROW(view_set_visible, 2),
    ZV_CAMERA_ROW(view_set_xport, 2),
    ZV_CAMERA_ROW(view_set_yport, 2),
    ZV_CAMERA_ROW(view_set_wport, 2),
    ZV_CAMERA_ROW(view_set_hport, 2),
    ZV_CAMERA_ROW(view_set_surface_id, 2),
};
// clang-format on

}  // namespace

void Camera_RegisterBuiltins() { Function_AddTable(kCameraBuiltins); }
