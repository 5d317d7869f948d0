// Global variables of the room's eight views: view_visible .. view_camera. The array
// index picks the view; an index outside 0 to 7, the no-index access included, picks
// view 0. Reads give -1 without a current room (view_camera 0) and writes are ignored.
#include "runner/draw/surface_table.h"
#include "runner/room/room.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/room/room_state.h"
#include "runner/value/arguments.h"

namespace {

using namespace bvar;

RoomView* ViewAt(int32_t index) {
  CRoom* room = CurrentRoom_Get();
  return room ? &room->views[ClampIndex(index, CRoom::kViewCount)] : nullptr;
}

template <typename T, T RoomView::*Field>
bool GetView(BkObjectBase*, int32_t index, BkValue* out) {
  const RoomView* view = ViewAt(index);
  return SetReal(out, view ? static_cast<double>(view->*Field) : -1.0);
}
template <float RoomView::*Field>
bool SetViewFloat(BkObjectBase*, int32_t index, BkValue* value) {
  const float f = NarrowToFloat(Number(value));
  if (RoomView* view = ViewAt(index)) view->*Field = f;
  return true;
}
template <int32_t RoomView::*Field>
bool SetViewInt(BkObjectBase*, int32_t index, BkValue* value) {
  const int32_t i = RoundToInt(Number(value));
  if (RoomView* view = ViewAt(index)) view->*Field = i;
  return true;
}

bool Set_view_visible(BkObjectBase*, int32_t index, BkValue* value) {
  const bool on = AtLeastOneRule(Number(value));
  if (RoomView* view = ViewAt(index)) view->visible = on;
  return true;
}

bool Get_view_surface_id(BkObjectBase*, int32_t index, BkValue* out) {
  const RoomView* view = ViewAt(index);
  return SetRef(out, REFTYPE_SURFACE, view ? view->surfaceId : -1);
}
bool Set_view_surface_id(BkObjectBase*, int32_t index, BkValue* value) {
  // "No surface" (-1) is written on purpose; only other indices are checked.
  const int32_t surface =
      Arg_GetRefValidated(value, 0, REFTYPE_SURFACE, SurfaceValidityTest, IsNoAsset(value), false);
  if (RoomView* view = ViewAt(index)) view->surfaceId = surface;
  return true;
}

bool Get_view_camera(BkObjectBase*, int32_t index, BkValue* out) {
  const RoomView* view = ViewAt(index);
  return SetReal(out, view ? view->cameraId : 0);
}

constexpr Row kRows[] = {
    {"view_visible", GetView<bool, &RoomView::visible>, Set_view_visible},
    {"view_xview", GetView<float, &RoomView::viewX>, SetViewFloat<&RoomView::viewX>},
    {"view_yview", GetView<float, &RoomView::viewY>, SetViewFloat<&RoomView::viewY>},
    {"view_wview", GetView<float, &RoomView::viewW>, SetViewFloat<&RoomView::viewW>},
    {"view_hview", GetView<float, &RoomView::viewH>, SetViewFloat<&RoomView::viewH>},
    {"view_xport", GetView<int32_t, &RoomView::portX>, SetViewInt<&RoomView::portX>},
    {"view_yport", GetView<int32_t, &RoomView::portY>, SetViewInt<&RoomView::portY>},
    {"view_wport", GetView<int32_t, &RoomView::portW>, SetViewInt<&RoomView::portW>},
    {"view_hport", GetView<int32_t, &RoomView::portH>, SetViewInt<&RoomView::portH>},
    {"view_angle", GetView<float, &RoomView::angle>, SetViewFloat<&RoomView::angle>},
    {"view_hborder", GetView<int32_t, &RoomView::hBorder>, SetViewInt<&RoomView::hBorder>},
    {"view_vborder", GetView<int32_t, &RoomView::vBorder>, SetViewInt<&RoomView::vBorder>},
    {"view_hspeed", GetView<int32_t, &RoomView::hSpeed>, SetViewInt<&RoomView::hSpeed>},
    {"view_vspeed", GetView<int32_t, &RoomView::vSpeed>, SetViewInt<&RoomView::vSpeed>},
    {"view_object", GetView<int32_t, &RoomView::followObject>, SetViewInt<&RoomView::followObject>},
    {"view_surface_id", Get_view_surface_id, Set_view_surface_id},
    {"view_camera", Get_view_camera, SetViewInt<&RoomView::cameraId>},
};

}  // namespace

bvar::Rows bvar::GlobalViewRows() { return kRows; }
