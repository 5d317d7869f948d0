// The room table, the room order, the current room and room record edits.
#include <algorithm>
#include <functional>
#include <string>

#include "runner/effects/particle_system_instances.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/room/room.h"
#include "runner/value/asset_names.h"

namespace {

std::vector<int32_t>& RoomOrder() {
  static auto* order = new std::vector<int32_t>;
  return *order;
}

const char* g_GameDataBegin = nullptr;
size_t g_GameDataSize = 0;

void CopyValue(BkValue& to, const BkValue& from) {
  to.flags = 0;
  BkValue_InitCopy(to, from);
}

}  // namespace

// ---- Layers hold values: copies take their own counts ---------------------------------

RoomLayer::RoomLayer() {
  // No begin or end script: the script index -1.
  BkValue_ConstructReal(beginScript, -1);
  BkValue_ConstructReal(endScript, -1);
  BkValue_SetUndefined(effect);
}

RoomLayer::RoomLayer(const RoomLayer& other) : RoomLayer() { *this = other; }

// Copies the fields and the elements (each a record of its kind's pool); the copy keeps
// its own place in its list and its own proxy.
RoomLayer& RoomLayer::operator=(const RoomLayer& other) {
  if (this == &other) return *this;
  id = other.id;
  name = other.name;
  depth = other.depth;
  xOffset = other.xOffset;
  yOffset = other.yOffset;
  hSpeed = other.hSpeed;
  vSpeed = other.vSpeed;
  visible = other.visible;
  destroying = other.destroying;
  dynamic = other.dynamic;
  kind = other.kind;
  BkValue_Free(beginScript);
  BkValue_Free(endScript);
  BkValue_Free(effect);
  CopyValue(beginScript, other.beginScript);
  CopyValue(endScript, other.endScript);
  CopyValue(effect, other.effect);
  effectEnabled = other.effectEnabled;
  effectToBeEnabled = other.effectToBeEnabled;
  shaderIndex = other.shaderIndex;
  effectInfo = other.effectInfo ? std::make_unique<LayerEffectInfo>(*other.effectInfo) : nullptr;
  elements = other.elements;
  return *this;
}

RoomLayer::~RoomLayer() {
  BkValue_Free(beginScript);
  BkValue_Free(endScript);
  BkValue_Free(effect);
}

// ---- Room record edits ------------------------------------------------------------------

int32_t CRoom::AddInstanceDefinition(float x, float y, int32_t objectIndex) {
  InstanceDefinition definition;
  definition.x = static_cast<int32_t>(x);
  definition.y = static_cast<int32_t>(y);
  definition.objectIndex = objectIndex;
  definition.instanceId = ++LastInstanceId;
  instanceDefinitions.push_back(definition);
  return definition.instanceId;
}

void CRoom::ClearInstanceDefinitions() { instanceDefinitions.clear(); }

void CRoom::ResetFields() {
  width = 640;
  height = 480;
  speed = 30;
  persistent = viewsEnabled = clearViewportBackground = clearDisplayBuffer = false;
  caption.clear();
  creationCode = -1;
  physicsWorld = false;
  for (RoomView& view : views) {
    const int32_t surface = view.surfaceId;
    view = RoomView{};
    view.viewW = view.portW = 640;
    view.viewH = view.portH = 480;
    view.hBorder = view.vBorder = 32;
    view.hSpeed = view.vSpeed = -1;
    view.surfaceId = surface;  // kept: only the constructor sets it
  }
  instanceDefinitions.clear();
  creationOrder.clear();
  roomSequences.clear();
  sequenceElementIds.clear();
  FreeLayers();
}

void CRoom::Clear() {
  ResetFields();
  // The instances that were in the trees may be gone: the trees start again from the
  // current room, and queries over all objects must ask for the trees again.
  Collision_RebuildTrees(true);
  g_CollisionAllInstancesMode = false;
}


void CRoom::AddEffectLayer(int32_t layerId) {
  if (std::find(effectLayerIds.begin(), effectLayerIds.end(), layerId) == effectLayerIds.end())
    effectLayerIds.push_back(layerId);
}

void CRoom::RemoveEffectLayer(int32_t layerId) {
  auto found = std::find(effectLayerIds.begin(), effectLayerIds.end(), layerId);
  if (found == effectLayerIds.end()) return;
  *found = effectLayerIds.back();
  effectLayerIds.pop_back();
}

// ---- The table ------------------------------------------------------------------------------

AssetSlotTable<CRoom>& Room_Table() {
  static auto* table = new AssetSlotTable<CRoom>;
  return *table;
}

int32_t Room_GetCount() { return Room_Table().SlotCount(); }
int32_t Room_Count() { return Room_Table().LiveCount(); }
CRoom* Room_GetByIndex(int32_t index) { return Room_Table().Get(index); }
bool Room_Exists(int32_t index) { return Room_Table().Exists(index); }
const char* Room_GetName(int32_t index) { return Room_Table().NameOf(index); }
int32_t Room_FindByName(const char* name) { return Room_Table().FindByName(name); }
void Room_ListIds(std::vector<int32_t>& out) { Room_Table().ListIds(out); }

CRoom* Room_AddNamed(const char* name) {
  auto room = std::make_unique<CRoom>();
  room->name = name ? name : "";
  const int32_t index = Room_Table().Add(std::move(room));
  RoomOrder().push_back(index);
  return Room_GetByIndex(index);
}

int32_t Room_Add() {
  auto room = std::make_unique<CRoom>();
  const int32_t index = Room_Table().Add(std::move(room));
  Room_GetByIndex(index)->name = "__newroom" + std::to_string(index);
  return index;
}

bool Room_Assign(int32_t room, int32_t source) {
  const CRoom* from = Room_GetByIndex(source);
  CRoom* to = Room_GetByIndex(room);
  if (!from || !to) return false;
  // A room assigned to itself becomes a fresh copy of itself (new cameras): the copy is
  // made before the old record goes.
  auto copy = std::make_unique<CRoom>();
  copy->CopyFrom(from, true, false);
  copy->name = to->name;
  Room_Table().Replace(room, std::move(copy));
  return true;
}

int32_t Room_Duplicate(int32_t source) {
  const CRoom* from = Room_GetByIndex(source);
  if (!from) return -1;
  auto copy = std::make_unique<CRoom>();
  copy->CopyFrom(from, true, false);
  const int32_t index = Room_Table().Add(std::move(copy));
  Room_GetByIndex(index)->name = "__newroom" + std::to_string(index);
  return index;
}

void Rooms_FreeAll() {
  // The current instance lists may belong to a run-time room freed here.
  for (const std::unique_ptr<CRoom>& run : Room_Current().kept)
    if (run && &run->instanceLists == Room_GetActiveInstances()) Room_SetCurrentInstances(nullptr);
  Room_Current().index = -1;
  Room_Current().record = nullptr;
  Room_Current().kept.clear();
  Room_Table().Clear();
  RoomOrder().clear();
  LayerIds_Reset();
  Room_FirstRoomEntered() = false;
  ParticleSystemRegistry::Clear();
}

void RoomOrder_Set(std::vector<int32_t> order) { RoomOrder() = std::move(order); }
const std::vector<int32_t>& RoomOrder_Get() { return RoomOrder(); }

int32_t RoomOrder_Next(int32_t room) {
  const std::vector<int32_t>& order = RoomOrder();
  if (order.size() < 2) return -1;
  const auto found = std::find(order.begin(), order.end(), room);
  // A room outside the order (made at run time) goes on as if it were the first.
  if (found == order.end()) return order[1];
  return found + 1 == order.end() ? -1 : *(found + 1);
}

int32_t RoomOrder_Previous(int32_t room) {
  const std::vector<int32_t>& order = RoomOrder();
  if (order.size() < 2) return -1;
  const auto found = std::find(order.begin(), order.end(), room);
  return found == order.end() || found == order.begin() ? -1 : *(found - 1);
}

int32_t RoomOrder_GetFirst() { return RoomOrder().empty() ? -1 : RoomOrder().front(); }
int32_t RoomOrder_GetLast() { return RoomOrder().empty() ? -1 : RoomOrder().back(); }

void GameData_SetImage(const void* begin, size_t size) {
  g_GameDataBegin = static_cast<const char*>(begin);
  g_GameDataSize = begin ? size : 0;
}

bool GameData_ContainsPointer(const void* address) {
  const auto* p = static_cast<const char*>(address);
  return g_GameDataBegin && p && std::less_equal<const char*>()(g_GameDataBegin, p) &&
         std::less<const char*>()(p, g_GameDataBegin + g_GameDataSize);
}

namespace {

// References to rooms print the room's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_ROOM, [](int32_t index) -> const char* { return Room_Exists(index) ? Room_GetName(index) : nullptr; });

}  // namespace
