// Global variables of the current room: room, room_first, room_last; instance_count and
// instance_id; room_width .. view_current. Reads give -1 without a current room, and
// writes that need one are ignored.
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/script/runner_globals.h"
#include "runner/room/room_state.h"
#include "runner/base/runtime_error.h"
#include "runner/value/shared_string.h"

namespace {

using namespace bvar;

constexpr int32_t kNoInstance = -4;

// [SECTION] The room and the room order

bool Get_room(BkObjectBase*, int32_t, BkValue* out) { return SetRef(out, REFTYPE_ROOM, Room_Current().index); }
bool Set_room(BkObjectBase*, int32_t, BkValue* value) {
  Room_RequestGoto(BkValue_ToInt32(*value), ClassicGame_State().transitionKind);
  return true;
}
bool Get_room_first(BkObjectBase*, int32_t, BkValue* out) { return SetRef(out, REFTYPE_ROOM, RoomOrder_GetFirst()); }
bool Get_room_last(BkObjectBase*, int32_t, BkValue* out) { return SetRef(out, REFTYPE_ROOM, RoomOrder_GetLast()); }

// [SECTION] Instances of the room

bool Get_instance_count(BkObjectBase*, int32_t, BkValue* out) {
  const RoomInstanceList* list = Room_GetActiveInstances();
  if (!list) return SetReal(out, -1.0);
  int32_t count = 0;
  for (const CObjInstance* instance : list->instances) count += instance->IsActive() ? 1 : 0;
  return SetReal(out, count);
}

bool Get_instance_id(BkObjectBase*, int32_t index, BkValue* out) {
  const RoomInstanceList* list = Room_GetActiveInstances();
  int32_t position = 0;
  if (list && index >= 0) {
    for (const CObjInstance* instance : list->instances) {
      if (!instance->IsActive()) continue;
      if (position++ == index) return SetRef(out, REFTYPE_INSTANCE, instance->instanceId);
    }
  }
  return SetRef(out, REFTYPE_INSTANCE, kNoInstance);
}

// [SECTION] Room properties

// The room's size: -1 without a room; written rounded.
template <int32_t CRoom::*Size>
bool GetRoomSize(BkObjectBase*, int32_t, BkValue* out) {
  const CRoom* room = CurrentRoom_Get();
  return SetReal(out, room ? room->*Size : -1);
}
template <int32_t CRoom::*Size>
bool SetRoomSize(BkObjectBase*, int32_t, BkValue* value) {
  const int32_t size = RoundToInt(Number(value));
  if (CRoom* room = CurrentRoom_Get()) room->*Size = size;
  return true;
}

bool Get_room_caption(BkObjectBase*, int32_t, BkValue* out) {
  const CRoom* room = CurrentRoom_Get();
  return SetText(out, room ? room->caption.c_str() : "");
}
bool Set_room_caption(BkObjectBase*, int32_t, BkValue* value) {
  CRoom* room = CurrentRoom_Get();
  if (!room) return true;
  room->caption = BkValue_Kind(*value) == KIND_STRING ? SharedString_Text(value->str) : "";
  return true;
}

bool Get_room_speed(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, GameSpeed_GetFps()); }
bool Set_room_speed(BkObjectBase*, int32_t, BkValue* value) {
  const double fps = Number(value);
  if (RoundToInt(fps) <= 0) {
    ShowRuntimeError("Trying to set the room speed to a value <= 0.");
    return false;
  }
  GameSpeed_SetFps(fps);
  return true;
}

// A flag of the room: -1 without a room; written with the at-least-one rule.
template <bool CRoom::*Flag>
bool GetRoomFlag(BkObjectBase*, int32_t, BkValue* out) {
  const CRoom* room = CurrentRoom_Get();
  return SetReal(out, room ? (room->*Flag ? 1.0 : 0.0) : -1.0);
}
template <bool CRoom::*Flag>
bool SetRoomFlag(BkObjectBase*, int32_t, BkValue* value) {
  const bool on = AtLeastOneRule(Number(value));
  if (CRoom* room = CurrentRoom_Get()) room->*Flag = on;
  return true;
}

bool Get_view_current(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, CurrentRoom_Get() ? Room_Extras().viewCurrent : -1);
}

constexpr Row kRoomRows[] = {
    {"room", Get_room, Set_room},
    {"room_first", Get_room_first, nullptr},
    {"room_last", Get_room_last, nullptr},
};

constexpr Row kRoomInstanceRows[] = {
    {"instance_count", Get_instance_count, nullptr},
    {"instance_id", Get_instance_id, nullptr},
};

constexpr Row kRoomPropertyRows[] = {
    {"room_width", GetRoomSize<&CRoom::width>, SetRoomSize<&CRoom::width>},
    {"room_height", GetRoomSize<&CRoom::height>, SetRoomSize<&CRoom::height>},
    {"room_caption", Get_room_caption, Set_room_caption},
    {"room_speed", Get_room_speed, Set_room_speed},
    {"room_persistent", GetRoomFlag<&CRoom::persistent>, SetRoomFlag<&CRoom::persistent>},
    {"view_enabled", GetRoomFlag<&CRoom::viewsEnabled>, SetRoomFlag<&CRoom::viewsEnabled>},
    {"view_current", Get_view_current, nullptr},
};

}  // namespace

bvar::Rows bvar::GlobalRoomRows() { return kRoomRows; }
bvar::Rows bvar::GlobalRoomInstanceRows() { return kRoomInstanceRows; }
bvar::Rows bvar::GlobalRoomPropertyRows() { return kRoomPropertyRows; }
