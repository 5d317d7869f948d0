// Copying rooms: a run-time room filled from its asset, and the copies room_duplicate
// and room_assign make.
//
// A copy has the source's layers and elements with the same ids but none of its
// run-time parts: the elements start unbuilt and are built when the copy starts.
// Whatever a copy owns (tile cells, texts, views' cameras) is its own, so changing the
// copy never reaches the source.
#include <algorithm>
#include <cstring>

#include "runner/instance/instance.h"
#include "runner/instance/room_instances.h"
#include "runner/render/camera_manager.h"
#include "runner/room/room.h"
#include "runner/room/tile_rle.h"

namespace {

void CopyValue(BkValue& to, const BkValue& from) {
  BkValue_Free(to);
  to.flags = 0;
  BkValue_InitCopy(to, from);
}

void CopyHead(LayerElement& to, const LayerElement& from) {
  to.hasName = from.hasName;
  to.name = from.name;
}

void CopyLook(LayerElement& to, const LayerElement& from) {
  to.x = from.x;
  to.y = from.y;
  to.xScale = from.xScale;
  to.yScale = from.yScale;
  to.angle = from.angle;
  to.blend = from.blend;
  to.alpha = from.alpha;
}

// A tilemap's cells for the copy: decoded once when they still lie coded in the game
// data, copied when they are plain words already. The stream is never read past its end,
// and the copy holds no more cells than the source can supply: a corrupt map size asks
// for gigabytes, but its few bytes describe only a few cells. Readers stop at the cells
// held (tileDataBytes).
void CopyTileCells(LayerElement& to, const LayerElement& from) {
  to.tileData = nullptr;
  to.tileDataBytes = 0;
  const int64_t total = from.width > 0 && from.height > 0 ? int64_t{from.width} * from.height : 0;
  if (total <= 0 || total > INT32_MAX || !from.tileData) return;
  const auto* bytes = static_cast<const uint8_t*>(from.tileData);
  const bool coded = GameData_ContainsPointer(bytes);
  const size_t supplied = coded ? TileData_MaxCells(from.tileDataBytes) : from.tileDataBytes / sizeof(uint32_t);
  const size_t count = std::min(static_cast<size_t>(total), supplied);
  if (count == 0) return;
  auto cells = std::make_shared<std::vector<uint32_t>>(count, 0u);
  if (coded)
    TileData_DecodeRle(bytes, from.tileDataBytes, cells->data(), static_cast<int32_t>(count), static_cast<int32_t>(total));
  else
    std::memcpy(cells->data(), bytes, count * sizeof(uint32_t));
  to.tileData = cells->data();
  to.tileDataBytes = cells->size() * sizeof(uint32_t);
  to.ownedTileCells = std::move(cells);
}

// The copy of one element, unbuilt; false for a kind that is not copied.
bool CopyElement(LayerElement& to, const LayerElement& from) {
  to.type = from.type;
  to.id = from.id;
  switch (from.type) {
    case LAYER_ELEMENT_BACKGROUND:
      CopyHead(to, from);
      to.visible = from.visible;
      to.foreground = from.foreground;
      to.spriteIndex = from.spriteIndex;
      to.hTiled = from.hTiled;
      to.vTiled = from.vTiled;
      to.xScale = from.xScale;
      to.yScale = from.yScale;
      to.stretch = from.stretch;
      to.blend = from.blend;
      to.alpha = from.alpha;
      to.imageIndex = from.imageIndex;
      to.imageSpeed = from.imageSpeed;
      to.speedType = from.speedType;
      return true;
    case LAYER_ELEMENT_INSTANCE:
      to.instanceId = from.instanceId;
      return true;
    case LAYER_ELEMENT_SPRITE:
      CopyHead(to, from);
      CopyLook(to, from);
      to.spriteIndex = from.spriteIndex;
      to.imageIndex = from.imageIndex;
      to.imageSpeed = from.imageSpeed;
      to.speedType = from.speedType;
      to.headPosition = from.imageIndex;
      return true;
    case LAYER_ELEMENT_TILEMAP:
      CopyHead(to, from);
      to.tilesetIndex = from.tilesetIndex;
      to.x = from.x;
      to.y = from.y;
      to.width = from.width;
      to.height = from.height;
      to.dataMask = from.dataMask;
      to.collisionSprite = from.collisionSprite;
      to.animationFrame = from.animationFrame;
      CopyTileCells(to, from);
      return true;
    case LAYER_ELEMENT_PARTICLE_SYSTEM:
      CopyHead(to, from);
      CopyLook(to, from);
      to.particleSystem = from.particleSystem;
      to.sequence = from.sequence;  // the particle system asset
      return true;
    case LAYER_ELEMENT_TILE:
      CopyHead(to, from);
      to.visible = from.visible;
      to.spriteIndex = from.spriteIndex;
      to.x = from.x;
      to.y = from.y;
      to.xo = from.xo;
      to.yo = from.yo;
      to.width = from.width;
      to.height = from.height;
      to.xScale = from.xScale;
      to.yScale = from.yScale;
      to.blend = from.blend;
      to.alpha = from.alpha;
      return true;
    case LAYER_ELEMENT_SEQUENCE:
      CopyHead(to, from);
      CopyLook(to, from);
      to.sequence = from.sequence;
      to.speedScale = from.speedScale;
      to.carriedValue = from.carriedValue;
      to.headPosition = from.headPosition;
      return true;
    case LAYER_ELEMENT_TEXT:
      to = from;
      to.runtimeBuilt = false;
      return true;
    default:
      return false;
  }
}

RoomLayer CopyLayer(const RoomLayer& from) {
  RoomLayer to;
  to.id = from.id;
  to.depth = from.depth;
  to.kind = from.kind;
  to.xOffset = from.xOffset;
  to.yOffset = from.yOffset;
  to.hSpeed = from.hSpeed;
  to.vSpeed = from.vSpeed;
  to.visible = from.visible;
  CopyValue(to.beginScript, from.beginScript);
  CopyValue(to.endScript, from.endScript);
  to.effectEnabled = from.effectEnabled;
  to.effectToBeEnabled = from.effectToBeEnabled;
  CopyValue(to.effect, from.effect);
  to.shaderIndex = from.shaderIndex;
  if (from.effectInfo) to.effectInfo = std::make_unique<LayerEffectInfo>(*from.effectInfo);
  to.name = from.name;
  // Appended in the source's order: the element order of a copy is the source's own, so
  // copying a copy draws the same way.
  for (const LayerElement& element : from.elements) {
    LayerElement copy;
    if (CopyElement(copy, element)) to.elements.push_back(std::move(copy));
  }
  return to;
}

bool IsFirstRoom(const CRoom* room) { return room && Room_GetByIndex(RoomOrder_GetFirst()) == room; }

// The instance of one instance definition, made in this room's lists with the
// definition's id; null for a definition without an object or whose id is held already
// (a persistent instance that came along).
CObjInstance* CreateDefinedInstance(CRoom& room, const InstanceDefinition& definition) {
  if (definition.objectIndex < 0 || Instance_FindById(definition.instanceId)) return nullptr;
  // The instance takes the definition's id. The counter stays where it was unless the
  // id lies beyond it (a corrupt or hand-made file): a later instance must never be
  // given an id that is already in use.
  const int32_t counter = InstanceId_Counter();
  InstanceId_Counter() = definition.instanceId - 1;
  RoomInstanceList* current = Room_GetActiveInstances();
  Room_SetCurrentInstances(&room.instanceLists);
  CObjInstance* instance =
      Instance_NewInRoom(definition.objectIndex, static_cast<float>(definition.x), static_cast<float>(definition.y));
  Room_SetCurrentInstances(current);
  InstanceId_Counter() = std::max(counter, definition.instanceId);
  InstanceDefinition_Apply(definition, instance);
  RoomLayer* layer = nullptr;
  if (room.FindInstanceElement(instance->instanceId, &layer)) room.AddInstanceToLayer(layer, instance, 0);
  instance->RefreshSpatialEntry();
  return instance;
}

}  // namespace

bool& Room_FirstRoomEntered() {
  static bool entered = false;
  return entered;
}

void CRoom::CopyLayersFrom(const CRoom* source) {
  if (!source || source == this) return;
  FreeLayers();
  effectLayerIds.clear();
  // Copied elements are unbuilt: no sequence instance of theirs exists yet.
  sequenceElementIds.clear();
  for (const RoomLayer& layer : source->layers) {
    layers.push_back(CopyLayer(layer));
    // A layer carrying an effect instance is drawn through the effect-layer list.
    if ((layer.effect.kind & KIND_MASK) == KIND_STRUCT) AddEffectLayer(layer.id);
  }
}

void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances) {
  if (clearFirst) Clear();
  if (!source || source == this) return;
  caption = source->caption;
  width = source->width;
  height = source->height;
  speed = source->speed;
  persistent = source->persistent;
  creationCode = source->creationCode;
  physicsWorld = source->physicsWorld;
  physicsGravityX = source->physicsGravityX;
  physicsGravityY = source->physicsGravityY;
  physicsPixToMeters = source->physicsPixToMeters;
  viewsEnabled = source->viewsEnabled;
  clearViewportBackground = source->clearViewportBackground;
  clearDisplayBuffer = source->clearDisplayBuffer;
  recordVersion = source->recordVersion;
  for (int32_t i = 0; i < kViewCount; ++i) {
    const int32_t surface = views[i].surfaceId;  // a view's surface is its own
    views[i] = source->views[i];
    views[i].surfaceId = surface;
    const ViewCamera* clone = Cameras().CloneCamera(source->views[i].cameraId);
    views[i].cameraId = clone ? clone->id : -1;
  }
  CopyLayersFrom(source);
  instanceDefinitions = source->instanceDefinitions;
  roomSequences = source->roomSequences;

  const bool fromGameData = !Room_FirstRoomEntered() && IsFirstRoom(source);
  if (fromGameData) creationOrder.insert(creationOrder.end(), source->creationOrder.begin(), source->creationOrder.end());
  if (createInstances)
    for (const InstanceDefinition& definition : source->instanceDefinitions) {
      CObjInstance* instance = CreateDefinedInstance(*this, definition);
      if (instance && !fromGameData) PushCreationOrder(instance->instanceId);
    }
  if (IsFirstRoom(source)) Room_FirstRoomEntered() = true;
}
