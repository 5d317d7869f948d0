// Layer builtins that read and change one layer: visibility, offsets, scroll speeds,
// begin and end scripts, shader and the flex panel of a UI layer.
#include <unordered_set>
#include <vector>

#include "runner/room/resource_args.h"
#include "runner/instance/instance.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/layer_draw.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"

namespace {

// What a layer script may be: a script index (any number or bool), a method, or a
// "script" reference.
bool IsScriptValue(const BkValue& value) {
  switch (BkValue_Kind(value)) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      return true;
    case KIND_STRUCT:
      return Object_IsMethod(value.obj);
    case KIND_REF:
      return BkValue_RefType(value) == REFTYPE_SCRIPT;
    default:
      return false;
  }
}

// Layers have no collector proxy yet, so a struct or method stored as a layer script is
// made a collector root here (unless it is one already) and let go once no layer of any
// room holds it; otherwise the collector could free a value a layer still hands out.
std::unordered_set<BkObjectBase*>& RootedScripts() {
  static auto* rooted = [] {
    // Releasing the roots frees the objects; the set must not outlive them.
    GC_AddReleaseRootsHook([] { RootedScripts().clear(); });
    return new std::unordered_set<BkObjectBase*>;
  }();
  return *rooted;
}

bool LayerHolds(const CRoom* room, const BkObjectBase* object) {
  if (!room) return false;
  for (const RoomLayer& layer : room->layers)
    for (const BkValue* value : {&layer.beginScript, &layer.endScript})
      if (BkValue_Kind(*value) == KIND_STRUCT && value->obj == object) return true;
  return false;
}

bool AnyLayerHolds(const BkObjectBase* object) {
  for (int32_t i = 0; i < Room_GetCount(); ++i)
    if (LayerHolds(Room_GetByIndex(i), object)) return true;
  for (const auto& run : Room_RunList())
    if (LayerHolds(run.get(), object)) return true;
  return LayerHolds(Room_Current().record, object);
}

void StoreLayerScript(BkValue& slot, const BkValue& value) {
  if (BkValue_Kind(value) == KIND_STRUCT && value.obj && !GC_IsRoot(value.obj)) {
    GC_AddRootObject(value.obj);
    RootedScripts().insert(value.obj);
  }
  BkObjectBase* old = BkValue_Kind(slot) == KIND_STRUCT ? slot.obj : nullptr;
  BkValue_Assign(slot, value);
  if (old && RootedScripts().count(old) && !AnyLayerHolds(old)) {
    RootedScripts().erase(old);
    GC_RemoveRootObject(old);
  }
}

// layer_script_begin and layer_script_end. A value that is not a script is reported and
// stored all the same: the renderer skips what it cannot call.
void SetLayerScript(BkValue& result, int argc, BkValue* args, const char* name, const char* countMessage, bool begin) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, countMessage)) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) return;
  // The error below may run script code that changes the layers: the layer is looked up
  // again by id afterwards.
  const int32_t layerId = layer->id;
  if (!IsScriptValue(args[1])) ShowRuntimeError("%s :: invalid script reference", name);
  CRoom* room = Room_GetLayerTarget();
  layer = room ? room->FindLayerById(layerId) : nullptr;
  if (!layer) return;
  BkValue& slot = begin ? layer->beginScript : layer->endScript;
  StoreLayerScript(slot, args[1]);
  // Layer scripts run on the hidden instance, which the draw passes look for before
  // running any: it is made as soon as a layer has a script.
  if (LayerScript_IsSet(slot)) LayerScripts_EnsureInstance();
}

void GetLayerScript(BkValue& result, int argc, BkValue* args, const char* countMessage, bool begin) {
  Result_SetRef(result, REFTYPE_SCRIPT, -1);
  if (!LayerArgs_CheckCount(argc, 1, countMessage)) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) return;
  BkValue_Assign(result, begin ? layer->beginScript : layer->endScript);
}

// Shows or hides the instances of a UI layer with it; they come and go with the layer.
void SetInstancesActive(const RoomLayer& layer, bool active) {
  std::vector<int32_t> ids;
  for (const LayerElement& element : layer.elements)
    if (element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt) ids.push_back(element.instanceId);
  for (int32_t id : ids) {
    CObjInstance* instance = Instance_FindById(id);
    if (!instance) continue;
    if (active)
      Instance_Activate(instance);
    else
      instance->Deactivate();
  }
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_set_visible) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_set_visible() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_set_visible() - could not find specified layer in current room\n");
    return;
  }
  const bool visible = BkGB(args, 1);
  if (visible == layer->visible) return;
  layer->visible = visible;
  if (layer->kind == 1) return;
  // UI layers: no UI layer layout exists yet to arrange; the instances follow the layer.
  SetInstancesActive(*layer, visible);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_visible) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_visible() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_get_visible() - could not find specified layer in current room\n");
    return;
  }
  BkValue_AssignReal(result, layer->visible ? 1 : 0);
}

// A UI layer keeps its offset on the UI layer bound to it; until UI layers exist none is
// bound, and the offset reads as the default 0.
ZV_LAYER_BUILTIN_IMPL(layer_get_x) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_x() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (layer && layer->kind == 1) BkValue_AssignReal(result, layer->xOffset);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_y) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_y() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (layer && layer->kind == 1) BkValue_AssignReal(result, layer->yOffset);
}

ZV_LAYER_BUILTIN_IMPL(layer_hspeed) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_hspeed() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) layer->hSpeed = BkGF(args, 1);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_hspeed) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_hspeed() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) BkValue_AssignReal(result, layer->hSpeed);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_vspeed) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_vspeed() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) BkValue_AssignReal(result, layer->vSpeed);
}

// UI layers do not exist yet, so no name finds one: the name is read and the result stays
// undefined.
ZV_LAYER_BUILTIN_IMPL(layer_get_flexpanel_node) {
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_flexpanel_node() - wrong number of arguments")) return;
  BkGS(args, 0);
}

ZV_LAYER_BUILTIN_IMPL(layer_script_begin) {
  SetLayerScript(result, argc, args, "layer_script_begin", "layer_script_begin() - wrong number of arguments", true);
}

ZV_LAYER_BUILTIN_IMPL(layer_script_end) {
  SetLayerScript(result, argc, args, "layer_script_end", "layer_script_end() - wrong number of arguments", false);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_script_begin) {
  GetLayerScript(result, argc, args, "layer_get_script_begin() - wrong number of arguments", true);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_script_end) {
  GetLayerScript(result, argc, args, "layer_get_script_end() - wrong number of arguments", false);
}

ZV_LAYER_BUILTIN_IMPL(layer_shader) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_shader() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) layer->shaderIndex = BkGI32(args, 1);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_shader) {
  Result_SetRef(result, REFTYPE_SHADER, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_shader() - wrong number of arguments")) return;
  if (RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) Result_SetRef(result, REFTYPE_SHADER, layer->shaderIndex);
}
