// Moving a whole layer (layer_x, layer_y, layer_vspeed) and asking whether a sequence
// asset plays in the target room (sequence_instance_exists).
//
// A layer of a UI layer keeps its offset on the UI layer; no UI layers exist yet, so on
// such a layer layer_x and layer_y find none and change nothing.
#include <cstdint>

#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_position_builtins.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kRoomLayerKind = 1;

// The room layer of argument 0 when it is an ordinary room layer, else null.
RoomLayer* RoomLayerArg(BkValue* args) {
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  return layer && layer->kind == kRoomLayerKind ? layer : nullptr;
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_x) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_x() - wrong number of arguments")) return;
  if (RoomLayer* layer = RoomLayerArg(args)) layer->xOffset = BkGF(args, 1);
}

ZV_LAYER_BUILTIN_IMPL(layer_y) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_y() - wrong number of arguments")) return;
  if (RoomLayer* layer = RoomLayerArg(args)) layer->yOffset = BkGF(args, 1);
}

// Every layer type scrolls by its speed, UI layers' own included.
ZV_LAYER_BUILTIN_IMPL(layer_vspeed) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_vspeed() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) layer->vSpeed = BkGF(args, 1);
}

ZV_LAYER_BUILTIN_IMPL(sequence_instance_exists) {
  BkValue_AssignBool(result, false);
  if (!LayerArgs_CheckCount(argc, 1, "sequence_instance_exists() - wrong number of arguments")) return;
  const int32_t sequence = BkGI32(args, 0);
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  // An id whose element has gone since it was listed is passed over.
  for (int32_t id : room->sequenceElementIds) {
    const LayerElement* element = room->FindElementById(id);
    if (element && element->sequence == sequence) {
      BkValue_AssignBool(result, true);
      return;
    }
  }
}
