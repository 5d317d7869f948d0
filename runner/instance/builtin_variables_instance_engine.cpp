// Variables registered with the instance group that answer for the engine rather than
// for self (async_load, event_data, display_aa, delta_time, webgl_enabled), and the layer
// and sequence membership of the instance (layer .. drawn_by_sequence).
#include "runner/instance/instance_builtin_variables.h"
#include "runner/room/room.h"
#include "runner/script/runner_globals.h"
#include "runner/room/room_state.h"
#include "runner/value/arguments.h"

namespace {

using namespace bvar;

// [SECTION] Engine-wide values

bool Get_async_load(BkObjectBase*, int32_t, BkValue* out) {
  return SetRef(out, REFTYPE_DS_MAP, AsyncEventMaps().asyncLoadMap);
}
bool Get_event_data(BkObjectBase*, int32_t, BkValue* out) {
  return SetRef(out, REFTYPE_DS_MAP, AsyncEventMaps().eventDataMap);
}
bool Get_display_aa(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, Frame_Counters().displayAA); }
bool Get_delta_time(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, static_cast<double>(Frame_Counters().deltaTime));
}
bool Get_webgl_enabled(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, 1.0); }

// [SECTION] Layers and sequences

// The instance's layer when it is on one that exists and is not being removed.
const RoomLayer* LiveLayerOf(const CObjInstance* instance) {
  if (!(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return nullptr;
  CRoom* room = CurrentRoom_Get();
  const RoomLayer* layer = room ? room->FindLayerById(instance->state.layerId) : nullptr;
  return layer && !layer->destroying ? layer : nullptr;
}

bool Get_layer(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const RoomLayer* layer = LiveLayerOf(instance);
  return SetRef(out, REFTYPE_LAYER, layer ? layer->id : -1);
}
bool Set_layer(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  const int32_t layerId = Arg_GetRefIndex(value, 0, REFTYPE_LAYER, false);
  CRoom* room = CurrentRoom_Get();
  if (!room) {
    instance->SetFlag(INSTANCE_FLAG_ON_LAYER, false);
    instance->state.layerId = layerId;
    return true;
  }
  room->RemoveInstanceFromLayer(instance);
  instance->state.layerId = layerId;
  if (RoomLayer* layer = room->FindLayerById(layerId)) room->AddInstanceToLayer(layer, instance, 0);
  return true;
}

bool Get_on_ui_layer(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  // Unlike `layer`, a layer marked for removal still counts.
  CRoom* room = CurrentRoom_Get();
  const RoomLayer* layer = (instance->instanceFlags & INSTANCE_FLAG_ON_LAYER) && room
                                   ? room->FindLayerById(instance->state.layerId)
                                   : nullptr;
  return SetReal(out, layer && (layer->kind == 2 || layer->kind == 4) ? 1.0 : 0.0);
}

bool Get_sequence_instance(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance || !instance->state.sequenceInstance) return SetUndefined(out);
  BkValue_AssignStruct(*out, instance->state.sequenceInstance);
  return true;
}

bool Set_drawn_by_sequence(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetFlag(INSTANCE_FLAG_DRAWN_BY_SEQUENCE, BkValue_ToBool(*value));
  return true;
}

constexpr Row kAsyncMapRows[] = {
    {"async_load", Get_async_load, nullptr},
    {"event_data", Get_event_data, nullptr},
};

constexpr Row kDisplayRows[] = {
    {"display_aa", Get_display_aa, nullptr},
    {"delta_time", Get_delta_time, nullptr},
    {"webgl_enabled", Get_webgl_enabled, nullptr},
};

constexpr Row kLayerRows[] = {
    {"layer", Get_layer, Set_layer},
    {"on_ui_layer", Get_on_ui_layer, nullptr},
    {"in_sequence", GetInstanceFlag<INSTANCE_FLAG_IN_SEQUENCE>, nullptr},
    {"sequence_instance", Get_sequence_instance, nullptr},
    {"drawn_by_sequence", GetInstanceFlag<INSTANCE_FLAG_DRAWN_BY_SEQUENCE>, Set_drawn_by_sequence},
};

}  // namespace

bvar::Rows bvar::InstanceAsyncMapRows() { return kAsyncMapRows; }
bvar::Rows bvar::InstanceDisplayRows() { return kDisplayRows; }
bvar::Rows bvar::InstanceLayerRows() { return kLayerRows; }
