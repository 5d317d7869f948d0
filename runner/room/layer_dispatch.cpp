// One draw event across the room's layers, and the layers' begin and end scripts.
#include <vector>

#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/render/camera_manager.h"
#include "runner/render/draw_depth.h"
#include "runner/render/transform.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_draw.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/script/runner_globals.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"

namespace {

constexpr uint32_t kDrawableMask =
    INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_VISIBLE | INSTANCE_FLAG_DEFERRED_DESTROY;

// The hidden instance that is self for layer scripts called by index: made when a layer
// first needs it, a collector root while it exists, kept for the run.
CObjInstance*& LayerScriptInstance() {
  static CObjInstance* instance = nullptr;
  return instance;
}
BkObjectBase* LayerScriptInstanceRoot() { return LayerScriptInstance(); }

}  // namespace

CObjInstance* LayerScripts_EnsureInstance() {
  if (!LayerScriptInstance()) {
    static const bool registered = (GC_AddAuxiliaryInstanceSource(LayerScriptInstanceRoot), true);
    (void)registered;
    LayerScriptInstance() = new CObjInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
  }
  return LayerScriptInstance();
}

bool LayerScripts_Exists() { return LayerScriptInstance() != nullptr; }

bool LayerScript_IsSet(const BkValue& script) {
  const uint32_t kind = BkValue_Kind(script);
  if (kind == KIND_STRUCT) return script.obj && Object_IsMethod(script.obj);
  if (kind == KIND_UNDEFINED || kind == KIND_UNSET || kind == KIND_STRING || kind == KIND_ARRAY) return false;
  return BkValue_ToInt32(script) >= 0;
}

namespace {

bool AnyObjectHandles(int32_t type, int32_t subtype) { return ObjectLists_Get(type, subtype).count > 0; }

// The instance ids of a layer's instance elements in walk order; a room layer's walk
// ends at its first deactivated instance.
std::vector<int32_t> InstancesOf(const RoomLayer& layer) {
  std::vector<int32_t> ids;
  for (const LayerElement& element : layer.elements) {
    if (element.type != LAYER_ELEMENT_INSTANCE) {
      if (layer.kind == 1) break;
      continue;
    }
    const CObjInstance* instance = Instance_FindById(element.instanceId);
    if (instance && (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) && layer.kind == 1) break;
    ids.push_back(element.instanceId);
  }
  return ids;
}

// Runs the event for one layer's instances; with `clear`, clears before the first one
// that handles it (once: `clear` is reset).
void RunOnLayer(const RoomLayer& layer, int32_t type, int32_t subtype, bool* clear, uint32_t clearColour) {
  for (int32_t id : InstancesOf(layer)) {
    CObjInstance* instance = Instance_FindById(id);
    if (!instance || (instance->instanceFlags & kDrawableMask) != INSTANCE_FLAG_VISIBLE || !instance->object) continue;
    if (!Object_HasEvent(instance->object, type, subtype)) continue;
    if (clear && *clear) {
      Graphics_Clear(clearColour | 0xFF000000u, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
      *clear = false;
    }
    Instance_PerformEventSafe(instance, instance, type, subtype);
  }
}

std::vector<int32_t> LayerIdsBackToFront(const CRoom& room) {
  std::vector<int32_t> ids;
  ids.reserve(room.layers.size());
  for (auto it = room.layers.rbegin(); it != room.layers.rend(); ++it) ids.push_back(it->id);
  return ids;
}

}  // namespace

void LayerScripts_Shutdown() {
  delete LayerScriptInstance();
  LayerScriptInstance() = nullptr;
}

void Layer_RunScript(int32_t layerId, const BkValue& scriptValue, int32_t eventType, int32_t eventSubtype) {
  // A copy: the script may change the layer that holds the value.
  BkValue script;
  BkValue_InitCopy(script, scriptValue);
  const bool isMethod = BkValue_Kind(script) == KIND_STRUCT && Object_IsMethod(script.obj);
  const bool isNumber = !isMethod && BkValue_Kind(script) != KIND_UNDEFINED && BkValue_Kind(script) != KIND_UNSET;
  const int32_t index = isNumber ? BkValue_ToInt32(script) : -1;
  if (!isMethod && index == -1) {
    BkValue_Free(script);
    return;
  }
  const CurrentEventState saved = CurrentEvent();
  CurrentEvent().objectIndex = layerId;
  CurrentEvent().type = eventType;
  CurrentEvent().number = eventSubtype;
  BkValue result;
  BkValue_ConstructUndefined(result);
  result.flags = 0;
  if (isMethod) {
    Method_CallValue(Cameras().scriptInstance, &result, script, 0, nullptr);
  } else {
    CObjInstance* instance = LayerScripts_EnsureInstance();
    instance->instanceFlags |= INSTANCE_FLAG_ON_LAYER;
    instance->state.layerId = layerId;
    Script_CallByIndex(index < 100000 ? index + 100000 : index, instance, instance, 0, result, nullptr);
    instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->state.layerId = -1;
  }
  BkValue_Free(result);
  BkValue_Free(script);
  CurrentEvent() = saved;
}

void Layers_DispatchEvent(int32_t type, int32_t subtype, int32_t typeMask) {
  CRoom* room = CurrentRoom_Get();
  if (!room || !AnyObjectHandles(type, subtype)) return;
  const bool scripts = LayerScriptInstance() != nullptr;
  for (int32_t layerId : LayerIdsBackToFront(*room)) {
    RoomLayer* layer = room->FindLayerById(layerId);
    if (!layer || !layer->visible || (layer->kind & typeMask) == 0) continue;
    if (scripts) Layer_RunScript(layerId, layer->beginScript, type, subtype);
    if ((layer = room->FindLayerById(layerId)) == nullptr) continue;
    if (LayerForceDrawDepth)
      Draw_Depth() = LayerForcedDepth;
    else
      Draw_SetDepth(static_cast<float>(layer->depth));
    RunOnLayer(*layer, type, subtype, nullptr, 0);
    if (scripts && (layer = room->FindLayerById(layerId)) != nullptr)
      Layer_RunScript(layerId, layer->endScript, type, subtype);
  }
}

bool Layers_DispatchPreDraw(int32_t type, int32_t subtype, bool clear, uint32_t clearColour) {
  CRoom* room = CurrentRoom_Get();
  if (!room || !AnyObjectHandles(type, subtype)) return false;
  bool pending = clear;
  for (int32_t layerId : LayerIdsBackToFront(*room)) {
    RoomLayer* layer = room->FindLayerById(layerId);
    if (!layer || !layer->visible) continue;
    Layer_RunScript(layerId, layer->beginScript, type, subtype);
    if ((layer = room->FindLayerById(layerId)) == nullptr) continue;
    RunOnLayer(*layer, type, subtype, &pending, clearColour);
    if ((layer = room->FindLayerById(layerId)) != nullptr) Layer_RunScript(layerId, layer->endScript, type, subtype);
  }
  return clear && !pending;
}
