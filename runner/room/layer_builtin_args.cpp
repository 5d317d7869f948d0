// The common rules of the layer builtins.
#include "runner/room/layer_builtin_args.h"

#include <algorithm>

#include "runner/room/resource_args.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

int32_t LayerTargetRoom = -1;
bool LayerForceDrawDepth = false;
float LayerForcedDepth = 0.0f;

namespace {

CRoom* CurrentRoom() { return Room_Current().record; }

}  // namespace

CRoom* Room_GetLayerTarget() {
  if (LayerTargetRoom == -1) return CurrentRoom();
  // A kept persistent room is what the game will see on entry; any other room is made
  // anew from its asset, so changes go to the asset.
  const auto& runList = Room_RunList();
  if (LayerTargetRoom >= 0 && static_cast<size_t>(LayerTargetRoom) < runList.size()) {
    CRoom* run = runList[static_cast<size_t>(LayerTargetRoom)].get();
    if (run && run->persistent) return run;
  }
  if (CRoom* asset = Room_GetByIndex(LayerTargetRoom)) return asset;
  return CurrentRoom();
}

bool LayerArgs_CheckCount(int argc, int expected, const char* message) {
  if (argc == expected) return true;
  ShowRuntimeErrorText(message);
  return false;
}

bool LayerArgs_CheckAtLeast(int argc, int minimum, const char* message) {
  if (argc >= minimum) return true;
  ShowRuntimeErrorText(message);
  return false;
}

int32_t LayerArg_GetId(BkValue* args, int n) { return Arg_GetRefIndex(args, n, REFTYPE_LAYER, false); }

RoomLayer* LayerArg_Find(CRoom* room, BkValue* args, int n) {
  if (BkValue_Kind(args[n]) == KIND_STRING) return room ? room->FindLayerByName(BkGS(args, n)) : nullptr;
  const int32_t id = LayerArg_GetId(args, n);
  return room ? room->FindLayerById(id) : nullptr;
}

LayerElement* ElementArg_Find(CRoom* room, BkValue* args, int n, RoomLayer** layerOut) {
  const int32_t id = BkGI32(args, n);
  return room ? room->FindElementById(id, layerOut) : nullptr;
}

void LayerResult_SetRef(BkValue& result, int32_t layerId) { Result_SetRef(result, REFTYPE_LAYER, layerId); }

void LayerResult_SetRefArray(BkValue& result, const int32_t* layerIds, int32_t count) {
  Result_SetEmptyArray(result);
  if (count <= 0) return;
  ValueArray_EnsureLength(result.arr, count);
  for (int32_t i = 0; i < count; ++i) {
    BkValue* element = ValueArray_At(result.arr, i);
    element->flags = 0;
    BkValue_ConstructRef(*element, REFTYPE_LAYER, layerIds[i]);
  }
}

float LayerDepth_Clamp(float depth) { return std::clamp(depth, -16000.0f, 16000.0f); }
