// Layer builtins that find, list, create and destroy layers and move them in depth.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"

namespace {

// The ids of the room's non-dynamic layers (all, or those at one depth), in list order.
// Dynamic layers come and go with instance depths, so scripts never see them listed.
std::vector<int32_t> ListedLayerIds(const CRoom& room, bool atDepthOnly, int32_t depth) {
  std::vector<int32_t> ids;
  for (const RoomLayer& layer : room.layers)
    if (!layer.dynamic && (!atDepthOnly || layer.depth == depth)) ids.push_back(layer.id);
  return ids;
}

// The text form of any argument (a layer name given as a number is looked up as text).
std::string ArgumentText(BkValue* args, int n) {
  if (BkValue_Kind(args[n]) == KIND_STRING) return BkGS(args, n);
  TextOutput out;
  BkValue_WriteAsText(out, args[n]);
  std::string text = out.data ? std::string(out.data, static_cast<size_t>(out.position)) : std::string();
  TextOutput_Free(out);
  return text;
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_get_id) {
  LayerResult_SetRef(result, -1);
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_id() - takes a single argument")) return;
  if (RoomLayer* layer = room->FindLayerByName(ArgumentText(args, 0).c_str())) LayerResult_SetRef(result, layer->id);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_id_at_depth) {
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_id_at_depth() - takes a single argument")) return;
  const int32_t depth = BkGI32(args, 0);
  CRoom* room = Room_GetLayerTarget();
  std::vector<int32_t> ids;
  if (room) ids = ListedLayerIds(*room, true, depth);
  if (ids.empty()) ids.push_back(-1);
  LayerResult_SetRefArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

ZV_LAYER_BUILTIN_IMPL(layer_get_all) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  const std::vector<int32_t> ids = ListedLayerIds(*room, false, 0);
  LayerResult_SetRefArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

ZV_LAYER_BUILTIN_IMPL(layer_get_depth) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_depth() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_get_depth() - layer not found in current room\n");
    return;
  }
  BkValue_AssignReal(result, layer->depth);
}

ZV_LAYER_BUILTIN_IMPL(layer_exists) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_exists() - wrong number of arguments")) return;
  if (LayerArg_Find(Room_GetLayerTarget(), args, 0)) BkValue_AssignReal(result, 1);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_name) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_get_name() - can't find specified layer\n");
    return;
  }
  BkValue_AssignCString(result, layer->name.c_str());
}

ZV_LAYER_BUILTIN_IMPL(layer_get_type) {
  BkValue_AssignReal(result, -1);
  // Registered without a count check; with no argument there is no layer to name.
  if (argc < 1) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) BkValue_AssignReal(result, layer->kind);
}

ZV_LAYER_BUILTIN_IMPL(layer_create) {
  LayerResult_SetRef(result, -1);
  if (!LayerArgs_CheckAtLeast(argc, 1, "layer_create() - must have at least 1 argument")) return;
  const int32_t depth = BkGI32(args, 0);
  const char* name = argc >= 2 ? BkGS(args, 1) : nullptr;
  CRoom* room = Room_GetLayerTarget();
  if (!room) {
    // Without a room the layer joins nothing; it still uses up its id.
    LayerResult_SetRef(result, LayerIds_Next());
    return;
  }
  // A GUI name makes a UI layer, and it is one from the start, so that it takes its
  // place among the UI layers (before every room layer) rather than by its depth.
  int32_t kind = 1;
  if (name && std::strstr(name, "gui_gui_layer"))
    kind = 4;
  else if (name && std::strstr(name, "gui_layer"))
    kind = 2;
  RoomLayer* layer = room->CreateLayer(depth, name, kind);
  if (!name) {
    char generated[16];
    std::snprintf(generated, sizeof generated, "%s_%x", "_layer", static_cast<unsigned>(layer->id));
    layer->name = generated;
  }
  LayerResult_SetRef(result, layer->id);
}

ZV_LAYER_BUILTIN_IMPL(layer_destroy) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_destroy() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_destroy() - layer not found in current room\n");
    return;
  }
  room->DestroyLayer(layer->id);
}

ZV_LAYER_BUILTIN_IMPL(layer_depth) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_depth() - wrong number of parameters")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_depth() - can't find specified layer\n");
    return;
  }
  const int32_t depth = BkGI32(args, 1);
  if (layer->kind != 1) {
    ShowRuntimeError("Can't set depth on a UI layer");
    return;
  }
  if (layer->depth == depth) return;
  const int32_t layerId = layer->id;
  // Moving the layer also gives its instances the new depth; each is listed once so the
  // end of the frame checks it against its layer.
  room->SetLayerDepth(layerId, depth, false);
  layer = room->FindLayerById(layerId);
  if (!layer) return;
  for (const LayerElement& element : layer->elements) {
    if (element.type != LAYER_ELEMENT_INSTANCE || !element.runtimeBuilt) continue;
    if (CObjInstance* instance = Instance_FindById(element.instanceId)) {
      instance->state.depth = static_cast<float>(depth);
      DepthChangedList_Add(instance);
    }
  }
}
