// Room records: their size and flags, copies, and instance definitions.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/render/camera_manager.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

template <int N, class Edit>
void EditRoom(int argc, BkValue* args, Edit edit) {
  FixedArguments<N> a(argc, args);
  CRoom* room = Room_GetByIndex(Arg_GetRoom(a.data(), 0, RefCheck::Strict));
  edit(room, a.data());
}

}  // namespace

ZV_RESOURCE_BUILTIN(room_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Room_Exists(Arg_GetRoom(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(room_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Room_GetName(Arg_GetRoom(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(room_add) { Result_SetRef(result, REFTYPE_ROOM, Room_Add()); }

ZV_RESOURCE_BUILTIN(room_assign) {
  FixedArguments<2> a(argc, args);
  const int32_t room = Arg_GetRoom(a.data(), 0, RefCheck::Strict);
  const int32_t source = Arg_GetRoom(a.data(), 1, RefCheck::Strict);
  if (!Room_Assign(room, source)) ShowRuntimeError("Error assigning a room.");
}

ZV_RESOURCE_BUILTIN(room_duplicate) {
  FixedArguments<1> a(argc, args);
  const int32_t source = Arg_GetRoom(a.data(), 0, RefCheck::Strict);
  int32_t copy = -1;
  if (Room_Exists(source)) {
    copy = Room_Duplicate(source);
    // The copy's cameras go with the new room instead of being reset with the old one.
    for (const RoomView& view : Room_GetByIndex(copy)->views) {
      if (view.cameraId == -1) continue;
      if (ViewCamera* camera = Cameras().GetCamera(view.cameraId)) camera->roomInstance = false;
    }
  }
  Result_SetRef(result, REFTYPE_ROOM, copy);
}

ZV_RESOURCE_BUILTIN(room_set_width) {
  EditRoom<2>(argc, args, [](CRoom* room, BkValue* a) {
    const int32_t width = BkGI32(a, 1);
    if (room) room->width = width;
  });
}
ZV_RESOURCE_BUILTIN(room_set_height) {
  EditRoom<2>(argc, args, [](CRoom* room, BkValue* a) {
    const int32_t height = BkGI32(a, 1);
    if (room) room->height = height;
  });
}
ZV_RESOURCE_BUILTIN(room_set_persistent) {
  EditRoom<2>(argc, args, [](CRoom* room, BkValue* a) {
    const bool persistent = BkGB(a, 1);
    if (room) room->persistent = persistent;
  });
}
ZV_RESOURCE_BUILTIN(room_set_view_enabled) {
  EditRoom<2>(argc, args, [](CRoom* room, BkValue* a) {
    const bool enabled = BkGB(a, 1);
    if (room) room->viewsEnabled = enabled;
  });
}

ZV_RESOURCE_BUILTIN(room_instance_add) {
  FixedArguments<4> a(argc, args);
  CRoom* room = Room_GetByIndex(Arg_GetRoom(a.data(), 0, RefCheck::Strict));
  const float x = BkGF(a.data(), 1), y = BkGF(a.data(), 2);
  const int32_t object = Arg_GetObject(a.data(), 3, RefCheck::Strict);
  Result_SetRef(result, REFTYPE_INSTANCE, room ? room->AddInstanceDefinition(x, y, object) : -1);
}

ZV_RESOURCE_BUILTIN(room_instance_clear) {
  EditRoom<1>(argc, args, [](CRoom* room, BkValue*) {
    if (room) room->ClearInstanceDefinitions();
  });
}

// room_set_background_color and room_set_background_colour: rooms have background
// layers instead, so these are kept for old scripts and do nothing.
ZV_RESOURCE_BUILTIN(room_set_background_color) { BkValue_AssignReal(result, 0); }
