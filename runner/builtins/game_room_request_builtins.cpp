// Room-change requests and the room order: `room_goto` and its relatives only write the
// request (the frame switches rooms after the current stage); `room_next` and
// `room_previous` read the room order.
#include <algorithm>
#include <vector>

#include "runner/builtins/game_room_builtins.h"
#include "runner/room/resource_args.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "runner/value/value_holder.h"

namespace {

constexpr int32_t kNoRoom = -1;

// The room `step` places after (1) or before (-1) `room` in the room order; -1 when the
// room is not in the order or has no neighbour on that side.
int32_t RoomOrder_Step(int32_t room, int step) {
  const std::vector<int32_t>& order = RoomOrder_Get();
  const auto found = std::find(order.begin(), order.end(), room);
  if (found == order.end()) return kNoRoom;
  const auto position = found - order.begin() + step;
  if (position < 0 || position >= static_cast<std::ptrdiff_t>(order.size())) return kNoRoom;
  return order[static_cast<size_t>(position)];
}

void RoomNeighbour(BkValue& result, int argc, BkValue* args, int step) {
  Result_SetRef(result, REFTYPE_ROOM, kNoRoom);
  FixedArguments<1> a(argc, args);
  const int32_t room = Arg_GetRoom(a.data(), 0, RefCheck::Strict);
  if (!Room_Exists(room)) return;
  Result_SetRef(result, REFTYPE_ROOM, RoomOrder_Step(room, step));
}

}  // namespace

ZV_GAME_BUILTIN(room_goto) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  // An index outside the room table is reported by the reader; the request then reports
  // a room that does not exist and ends the game.
  Room_RequestGoto(Arg_GetRoom(a.data(), 0, RefCheck::Strict), 0);
}

ZV_GAME_BUILTIN(room_goto_previous) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  Room_RequestPrevious();
}

ZV_GAME_BUILTIN(room_goto_next) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  Room_RequestNext();
}

ZV_GAME_BUILTIN(room_previous) {
  (void)self, (void)other;
  RoomNeighbour(result, argc, args, -1);
}

ZV_GAME_BUILTIN(room_next) {
  (void)self, (void)other;
  RoomNeighbour(result, argc, args, 1);
}

ZV_GAME_BUILTIN(room_restart) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  Room_RequestGoto(Room_Current().index, 0);
}
