// The view builtins: function forms of the view builtin variables. Argument 0 is the view
// index; an index outside 0 to 7 means view 0 (the variables' own rule).
#include <cstring>

#include "runner/builtins/camera_builtins.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

const bvar::Row* ViewVariable(const char* name) {
  for (const bvar::Row& row : bvar::GlobalViewRows())
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

int32_t ViewIndex(BkValue* args) {
  const int32_t index = BkGI32(args, 0);
  return index >= 0 && index < 8 ? index : 0;
}

void GetView(const char* variable, BkValue& result, BkObjectBase* self, int argc, BkValue* args) {
  if (argc < 1) return;
  static_cast<void>(self);
  const bvar::Row* row = ViewVariable(variable);
  if (!row || !row->getter) return;
  ValueHolder value;
  if (row->getter(self, ViewIndex(args), &value.v)) BkValue_Assign(result, value.v);
}

void SetView(const char* variable, BkObjectBase* self, int argc, BkValue* args) {
  if (argc < 2) return;
  const bvar::Row* row = ViewVariable(variable);
  if (!row || !row->setter) return;
  row->setter(self, ViewIndex(args), &args[1]);
}

}  // namespace

#define ZV_VIEW_GETTER(name, variable) \
  ZV_CAMERA_BUILTIN(name) { GetView(variable, result, self, argc, args); }
#define ZV_VIEW_SETTER(name, variable) \
  ZV_CAMERA_BUILTIN(name) { SetView(variable, self, argc, args); }

ZV_VIEW_GETTER(view_get_camera, "view_camera")
ZV_VIEW_GETTER(view_get_visible, "view_visible")
ZV_VIEW_GETTER(view_get_xport, "view_xport")
ZV_VIEW_GETTER(view_get_yport, "view_yport")
ZV_VIEW_GETTER(view_get_wport, "view_wport")
ZV_VIEW_GETTER(view_get_hport, "view_hport")
ZV_VIEW_GETTER(view_get_surface_id, "view_surface_id")
ZV_VIEW_SETTER(view_set_camera, "view_camera")
ZV_VIEW_SETTER(view_set_visible, "view_visible")
ZV_VIEW_SETTER(view_set_xport, "view_xport")
ZV_VIEW_SETTER(view_set_yport, "view_yport")
ZV_VIEW_SETTER(view_set_wport, "view_wport")
ZV_VIEW_SETTER(view_set_hport, "view_hport")
ZV_VIEW_SETTER(view_set_surface_id, "view_surface_id")
