// The running room: entering a room (a run-time copy of its record, or the kept copy of a
// persistent room), its instances and creation code, and leaving it.
//
// Run-time rooms live in Room_RunList by room index. A persistent room's copy stays
// there between visits with its instances; any other is freed when the game leaves it.
#include <unordered_set>

#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/room/layer_pending.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"
#include "runner/script/calls.h"
#include "runner/script/compiled_code.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc.h"
#include "runner/value/value_holder.h"
#include "runner/script/runner_globals.h"
#include "runner/value/rollback_guard.h"

namespace {

constexpr int32_t kEventCleanUp = 12;
// What keeps an instance with its object and in the id map when its persistent room is
// left: dead, deactivated, persistent, managed by the rollback system, on a UI layer.
constexpr uint32_t kStaysReachable = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_PERSISTENT |
                                     INSTANCE_FLAG_ROLLBACK_MANAGED | INSTANCE_FLAG_COLLISION_SPACE_1;

std::vector<int32_t> g_CreationList;

CRoom* CurrentRoom() { return Room_Current().record; }

std::unique_ptr<CRoom>& RunSlot(int32_t index) {
  auto& list = Room_RunList();
  if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
  return list[static_cast<size_t>(index)];
}

// The ids whose Create events the room start runs: the copy's creation order, each id
// once and only for an instance this copy made, then the instances the order does not
// name (added to the room by scripts after the order was loaded), in record order.
void BuildCreationList(const CRoom& room) {
  std::unordered_set<int32_t> made;
  for (const CObjInstance* instance : room.instanceLists.instances) made.insert(instance->instanceId);
  g_CreationList.clear();
  g_CreationList.reserve(made.size());
  std::unordered_set<int32_t> listed;
  for (int32_t id : room.creationOrder)
    if (made.count(id) && listed.insert(id).second) g_CreationList.push_back(id);
  for (const CObjInstance* instance : room.instanceLists.instances)
    if (listed.insert(instance->instanceId).second) g_CreationList.push_back(instance->instanceId);
}

// Freeing a run-time room: Clean Up for its ordinary instances, then every instance
// leaves it. What moves on with the game gets no Clean Up and stays alive. The room is
// the current one while the events run (events run only in a current room), whichever
// room the game is in.
void FreeRunRoom(int32_t index, CRoom& room) {
  constexpr uint32_t kNoCleanUp = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_PERSISTENT | INSTANCE_FLAG_COLLISION_SPACE_1 |
                                  INSTANCE_FLAG_DESTROY_STARTED;
  const int32_t previousIndex = Room_Current().index;
  CRoom* previousRecord = Room_Current().record;
  RoomInstanceList* previousLists = Room_GetActiveInstances();
  Room_Current().index = index;
  Room_Current().record = &room;
  Room_SetCurrentInstances(&room.instanceLists);
  for (InstanceList* list : {&room.instanceLists.instances, &room.instanceLists.deactivated})
    for (CObjInstance* instance : list->ToVector()) {
      if (instance->instanceFlags & kNoCleanUp) continue;
      instance->instanceFlags |= INSTANCE_FLAG_DESTROY_STARTED;
      Instance_PerformEventSafe(instance, instance, kEventCleanUp, 0);
    }
  Room_Current().index = previousIndex;
  Room_Current().record = previousRecord;
  Room_SetCurrentInstances(previousLists);
  room.RemoveAllInstances(RoomRun_MovesOn);
}

// A persistent room being left keeps its instances, but they leave the game until it is
// entered again: no event pass (they walk the objects' instance lists) and no lookup by
// id reaches them from another room.
void SetAsideInstances(CRoom& room) {
  for (CObjInstance* instance : room.instanceLists.instances) {
    if (instance->instanceFlags & kStaysReachable) continue;
    Object_RemoveInstance(instance->object, instance);
    InstanceIdMap_Remove(instance);
  }
}

// A kept room entered again: its instances rejoin their objects and the id map. The
// collision trees are rebuilt from the room's lists by the room start.
void TakeBackInstances(CRoom& room) {
  for (CObjInstance* instance : room.instanceLists.instances) {
    Object_AddInstance(instance->object, instance);
    InstanceIdMap_Add(instance);
    instance->instanceFlags &= ~INSTANCE_FLAG_IN_COLLISION_TREE;
  }
  for (CObjInstance* instance : room.instanceLists.deactivated) instance->instanceFlags &= ~INSTANCE_FLAG_IN_COLLISION_TREE;
}

// Whether the instance's own element is already in the room, bound and on the layer the
// instance names.
bool HoldsElementInRoom(CRoom& room, const CObjInstance* instance) {
  if (!(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return false;
  RoomLayer* layer = nullptr;
  const LayerElement* element = room.FindInstanceElement(instance->instanceId, &layer);
  return element && element->runtimeBuilt && layer && layer->id == instance->state.layerId;
}

}  // namespace

// Defined beside the run-time room operations so that every program that reaches the
// current room also links them.
RoomRunState& Room_Current() {
  static auto* state = new RoomRunState;
  return *state;
}

CRoom* Room_GetKept(int32_t index) {
  const auto& kept = Room_Current().kept;
  if (index < 0 || static_cast<size_t>(index) >= kept.size()) return nullptr;
  return kept[static_cast<size_t>(index)].get();
}

bool RoomRun_MovesOn(const CObjInstance* instance) {
  constexpr uint32_t kGoneOrInactive = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_DEFERRED_DESTROY;
  if (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) return true;
  return (instance->instanceFlags & INSTANCE_FLAG_PERSISTENT) && !(instance->instanceFlags & kGoneOrInactive);
}

bool RoomRun_Enter(int32_t roomIndex, bool* fresh) {
  const CRoom* asset = Room_GetByIndex(roomIndex);
  if (!asset) return false;
  std::unique_ptr<CRoom>& slot = RunSlot(roomIndex);
  const bool reenter = slot && slot->persistent;
  if (!reenter) {
    slot = std::make_unique<CRoom>();
    slot->name = asset->name;
  }
  Room_Current().index = roomIndex;
  Room_Current().record = slot.get();
  Room_SetCurrentInstances(&slot->instanceLists);
  if (reenter) {
    TakeBackInstances(*slot);
  } else {
    slot->CopyFrom(asset, false, true);
    BuildCreationList(*slot);
  }
  // The layers that belong to the game rather than to a room come in from the room left,
  // before the room's elements get their run-time parts.
  Layers_FlushPending(slot.get());
  if (fresh) *fresh = !reenter;
  return true;
}

std::vector<int32_t> RoomRun_TakeCreationList() {
  std::vector<int32_t> list;
  list.swap(g_CreationList);
  return list;
}

void RoomRun_RunCreationCode() {
  const CRoom* room = CurrentRoom();
  if (!room) return;
  const CompiledCodeEntry* code = CompiledCode_Get(room->creationCode);
  if (!code || !code->event) return;
  // The code runs with a struct of its own as self and other, made for this one run and
  // kept alive by the collector while it runs. An error it does not catch ends the game.
  ValueHolder self;
  BkValue_ConstructNewStruct(self.v);
  Struct_InitPlainObject(self.v);
  GC_AddRootObject(self.v.obj);
  try {
    code->event(self.v.obj, self.v.obj);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
  GC_RemoveRootObject(self.v.obj);
}

void RoomRun_Leave(bool keep) {
  const int32_t index = Room_Current().index;
  CRoom* room = CurrentRoom();
  Room_SetCurrentInstances(nullptr);
  Room_Current().index = -1;
  Room_Current().record = nullptr;
  if (!room) return;
  room->ReleaseAllRuntimes();
  if (keep) {
    SetAsideInstances(*room);
    Layers_DetachNonRoomLayers(room);
    return;
  }
  FreeRunRoom(index, *room);
  // The record goes, but not the layers that belong to the game: they wait, with the
  // elements of the instances that move on with them, for the next room.
  Layers_DetachNonRoomLayers(room);
  RunSlot(index).reset();
}

bool RoomRun_CurrentIsPersistent() {
  const CRoom* room = CurrentRoom();
  return room && room->persistent;
}

void RoomRun_FreeAll() {
  RoomRun_Leave(false);
  // Kept persistent rooms go too, each freed as any room is: Clean Up for its ordinary
  // instances. Their instances were set aside, so nothing else of the game reaches them.
  std::vector<std::unique_ptr<CRoom>>& rooms = Room_RunList();
  for (size_t index = 0; index < rooms.size(); ++index)
    if (rooms[index]) FreeRunRoom(static_cast<int32_t>(index), *rooms[index]);
  Room_RunList().clear();
  g_CreationList.clear();
}

void RoomRun_StartLayers() {
  CRoom* room = CurrentRoom();
  if (!room) return;
  room->StartLayers();
  // Instance elements are bound by StartLayers; the other kinds get their run-time parts
  // (particle systems, animation state) here. Built parts are left as they are, so a
  // persistent room entered again keeps them.
  for (RoomLayer& layer : room->layers)
    for (LayerElement& element : layer.elements)
      if (element.type != LAYER_ELEMENT_INSTANCE) room->BuildElementRuntime(&layer, &element);
}

void RoomRun_UpdateLayers() {
  if (CRoom* room = CurrentRoom()) room->UpdateLayers();
}

void RoomRun_RemoveDeadInstances(bool roomEnding) {
  CRoom* room = CurrentRoom();
  if (!room) return;
  const int64_t dueFrame = roomEnding ? Rollback_GetCurrentFrame() + 1 : Frame_TotalCount();
  room->RemoveDeadInstances(dueFrame);
}

void RoomRun_ApplyActivationChanges() {
  if (CRoom* room = CurrentRoom())
    room->ApplyActivationChanges();
  else
    Instance_Collections().set.clear();
}

void RoomRun_ApplyDepthChanges() {
  CRoom* room = CurrentRoom();
  int32_t count = 0;
  const CObjInstance* const* items = DepthChangedList_Items(&count);
  std::vector<CObjInstance*> changed;
  for (int32_t i = 0; i < count; ++i) changed.push_back(const_cast<CObjInstance*>(items[i]));
  DepthChangedList_Clear();
  if (!room) return;
  for (CObjInstance* instance : changed) room->UpdateInstanceDepth(instance);
}

std::vector<CObjInstance*> RoomRun_DeactivatedInstances() {
  const CRoom* room = CurrentRoom();
  return room ? room->instanceLists.deactivated.ToVector() : std::vector<CObjInstance*>{};
}

std::string RoomRun_StaticLayerNameOf(CObjInstance* instance) {
  CRoom* room = CurrentRoom();
  if (!room || !instance || !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return {};
  const RoomLayer* layer = room->FindLayerById(instance->state.layerId);
  return layer && !layer->dynamic ? layer->name : std::string{};
}

void RoomRun_RemoveCarriedInstance(CObjInstance* instance) {
  CRoom* room = CurrentRoom();
  if (!room || !instance) return;
  // It keeps its object and stays a root: it moves to the next room.
  room->instanceLists.Remove(instance);
  if (!(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1)) room->RemoveInstanceFromLayer(instance);
}

void RoomRun_PlaceCarriedInstance(CObjInstance* instance, const std::string& layerName) {
  CRoom* room = CurrentRoom();
  if (!room || !instance) return;
  room->instanceLists.Remove(instance);
  room->instanceLists.instances.PushFront(instance);
  // An instance on a layer that belongs to the game came along with that layer, its
  // element still on it: adding it again by the layer's name would give it a second one.
  if (HoldsElementInRoom(*room, instance)) return;
  instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
  RoomLayer* named = nullptr;
  for (RoomLayer& layer : room->layers)
    if (!layerName.empty() && layer.name == layerName) named = &layer;
  if (named)
    room->AddInstanceToLayer(named, instance, 0);
  else {
    instance->state.layerId = -1;
    room->PlaceInstanceOnLayer(instance);
  }
}
