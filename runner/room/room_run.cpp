// The running room: entering a room (a run-time copy of its record, or the kept copy of a
// persistent room), its instances and creation code, and leaving it.
//
// Run-time rooms live in Room_RunList by room index. A persistent room's copy stays
// there between visits with its instances; any other is freed when the game leaves it.
#include <algorithm>

#include "runner/app/frame_timing.h"
#include "runner/app/main_loop.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"
#include "runner/script/compiled_code.h"
#include "runner/value/gc.h"

namespace {

constexpr int32_t kEventCleanUp = 12;

std::vector<int32_t> g_CreationList;

CRoom* CurrentRoom() { return Room_Current().record; }

std::unique_ptr<CRoom>& RunSlot(int32_t index) {
  auto& list = Room_RunList();
  if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
  return list[static_cast<size_t>(index)];
}

// The placed instance takes its record's id (the id its layer element, the creation order
// and the game's code know it by) and what its record sets. A record whose id is taken
// already, by a persistent instance that came along, creates nothing.
CObjInstance* CreatePlacedInstance(const InstanceDefinition& definition) {
  if (definition.objectIndex < 0) return nullptr;
  // Instances a room let go have left the id map: any instance found holds the id.
  if (Instance_FindById(definition.instanceId)) return nullptr;
  const int32_t counter = InstanceId_Counter();
  InstanceId_Counter() = definition.instanceId - 1;
  CObjInstance* instance =
      Instance_Create(definition.objectIndex, static_cast<float>(definition.x), static_cast<float>(definition.y));
  InstanceId_Counter() = std::max(counter, definition.instanceId);
  if (!instance) return nullptr;
  instance->instanceFlags &= ~INSTANCE_FLAG_CREATED;  // the room start runs its events
  InstanceDefinition_Apply(definition, instance);
  return instance;
}

void CreateRoomInstances(CRoom& room) {
  std::vector<int32_t> created;
  for (const InstanceDefinition& definition : room.instanceDefinitions)
    if (CObjInstance* instance = CreatePlacedInstance(definition)) created.push_back(instance->instanceId);
  g_CreationList.clear();
  for (int32_t id : room.creationOrder)
    if (std::find(created.begin(), created.end(), id) != created.end() &&
        std::find(g_CreationList.begin(), g_CreationList.end(), id) == g_CreationList.end())
      g_CreationList.push_back(id);
  // Instances the order does not name (added to the room by scripts after the order was
  // loaded) still get their events, after the listed ones, in record order.
  for (int32_t id : created)
    if (std::find(g_CreationList.begin(), g_CreationList.end(), id) == g_CreationList.end()) g_CreationList.push_back(id);
}

// Freeing a run-time room: Clean Up for its ordinary instances, then every instance
// leaves it. Persistent and UI-layer instances get no Clean Up: they live on.
void FreeRunRoom(CRoom& room) {
  constexpr uint32_t kNoCleanUp = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_PERSISTENT | INSTANCE_FLAG_COLLISION_SPACE_1 |
                                  INSTANCE_FLAG_DESTROY_STARTED;
  for (InstanceList* list : {&room.instanceLists.instances, &room.instanceLists.deactivated})
    for (CObjInstance* instance : list->ToVector()) {
      if (instance->instanceFlags & kNoCleanUp) continue;
      instance->instanceFlags |= INSTANCE_FLAG_DESTROY_STARTED;
      Instance_PerformEventSafe(instance, instance, kEventCleanUp, 0);
    }
  // Persistent instances move to the next room: they stay roots with their object.
  for (InstanceList* list : {&room.instanceLists.instances, &room.instanceLists.deactivated})
    for (CObjInstance* instance : list->ToVector()) {
      if (instance->instanceFlags & INSTANCE_FLAG_PERSISTENT) {
        room.instanceLists.Remove(instance);
        room.RemoveInstanceFromLayer(instance);
        continue;
      }
      instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;  // gone, though the collector frees it later
      room.DeleteInstance(instance, true, true);
    }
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

bool RoomRun_Enter(int32_t roomIndex, bool* fresh) {
  const CRoom* asset = Room_GetByIndex(roomIndex);
  if (!asset) return false;
  std::unique_ptr<CRoom>& slot = RunSlot(roomIndex);
  const bool reenter = slot && slot->persistent;
  if (!reenter) slot = std::make_unique<CRoom>(*asset);
  Room_Current().index = roomIndex;
  Room_Current().record = slot.get();
  Room_SetCurrentInstances(&slot->instanceLists);
  if (!reenter) CreateRoomInstances(*slot);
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
  if (code && code->event) code->event(g_GlobalObject, g_GlobalObject);
}

void RoomRun_Leave(bool keep) {
  const int32_t index = Room_Current().index;
  CRoom* room = CurrentRoom();
  Room_SetCurrentInstances(nullptr);
  Room_Current().index = -1;
  Room_Current().record = nullptr;
  if (!room || keep) return;
  FreeRunRoom(*room);
  RunSlot(index).reset();
}

bool RoomRun_CurrentIsPersistent() {
  const CRoom* room = CurrentRoom();
  return room && room->persistent;
}

void RoomRun_FreeAll() {
  RoomRun_Leave(false);
  for (std::unique_ptr<CRoom>& room : Room_RunList())
    if (room) {
      room->RemoveActiveInstances(false);
      room->RemoveDeactivatedInstances(false);
    }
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
  const int64_t dueFrame = roomEnding ? Rollback_GetCurrentFrame() + 1 : FramePacing_State().totalFrames;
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
