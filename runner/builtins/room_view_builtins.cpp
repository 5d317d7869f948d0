// The eight views of a room record: their viewports and cameras.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/value_holder.h"

namespace {

// The view of a room argument and a view argument; null for a missing room or a view
// outside 0 to 7.
RoomView* ViewArg(BkValue* args) {
  CRoom* room = Room_GetByIndex(Arg_GetRoom(args, 0, RefCheck::Strict));
  const int32_t view = BkGI32(args, 1);
  if (!room || view < 0 || view >= CRoom::kViewCount) return nullptr;
  return &room->views[view];
}

}  // namespace

ZV_RESOURCE_BUILTIN(room_get_camera) {
  FixedArguments<2> a(argc, args);
  const RoomView* view = ViewArg(a.data());
  BkValue_AssignReal(result, view ? view->cameraId : -1);
}

ZV_RESOURCE_BUILTIN(room_set_camera) {
  FixedArguments<3> a(argc, args);
  RoomView* view = ViewArg(a.data());
  const int32_t camera = BkGI32(a.data(), 2);
  if (view) view->cameraId = camera;
}

ZV_RESOURCE_BUILTIN(room_get_viewport) {
  FixedArguments<2> a(argc, args);
  const RoomView* view = ViewArg(a.data());
  const double port[5] = {view && view->visible ? 1.0 : 0.0, view ? static_cast<double>(view->portX) : 0.0,
                          view ? static_cast<double>(view->portY) : 0.0, view ? static_cast<double>(view->portW) : 0.0,
                          view ? static_cast<double>(view->portH) : 0.0};
  Result_SetEmptyArray(result);
  ValueArray_EnsureLength(result.arr, 5);
  for (int32_t i = 0; i < 5; ++i) {
    BkValue* element = ValueArray_At(result.arr, i);
    element->flags = 0;
    BkValue_ConstructReal(*element, port[i]);
  }
}

ZV_RESOURCE_BUILTIN(room_set_viewport) {
  FixedArguments<7> a(argc, args);
  RoomView* view = ViewArg(a.data());
  const bool visible = BkGB(a.data(), 2);
  const int32_t x = BkGI32(a.data(), 3), y = BkGI32(a.data(), 4), w = BkGI32(a.data(), 5), h = BkGI32(a.data(), 6);
  if (!view) return;
  view->visible = visible;
  view->portX = x;
  view->portY = y;
  view->portW = w;
  view->portH = h;
}
