// Reading the "ROOM" chunk: room records, their views, placed instances and layers.
//
// Every record and list is taken through the record reader against offsets from the
// file itself; the first one that does not fit names the room and what was being read,
// and the load stops.
#include "runner/room/room_chunk.h"
#include "runner/room/tilemap_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/data/game_data_reader.h"
#include "runner/instance/loaded_game.h"
#include "runner/data/game_data_error.h"
#include "runner/render/camera_manager.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"

namespace {

// Sizes of the fixed parts of the records, by what the loader reads of them.
constexpr uint32_t kRoomRecordBytes = 100;
constexpr uint32_t kViewRecordBytes = 56;
constexpr uint32_t kInstanceRecordBytes = 48;
constexpr uint32_t kLayerRecordBytes = 48;
constexpr uint32_t kEffectParameterBytes = 12;
constexpr uint32_t kBackgroundDataBytes = 40;
constexpr uint32_t kAssetListsBytes = 20;
constexpr uint32_t kTilemapDataBytes = 12;
// The kind of the layers a room record lists (the room's own, not user-interface ones).
constexpr int32_t kRoomLayerKind = 1;
// The file format from which room records carry the physics world settings.
constexpr uint8_t kRoomFormatPhysics = 6;

// Blend colour in the low 24 bits, alpha 0 to 255 in the high byte.
void SplitColour(uint32_t colour, LayerElement& element) {
  element.blend = static_cast<int32_t>(colour & 0xFFFFFF);
  element.alpha = static_cast<float>(colour >> 24) / 255.0f;
}

bool ContainsImageFile(const char* text) { return std::strstr(text, ".png") || std::strstr(text, ".jpg"); }

// Four floats from a "#RRGGBBAA"-style text, lowest byte first; untouched otherwise.
void ReadColourParameter(const char* text, LayerEffectParameter& entry) {
  if (text[0] != '#') return;
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "0x%s", text + 1);
  unsigned int value = 0;
  if (std::sscanf(formatted, "%x", &value) != 1) return;
  for (int shift = 0; shift < 32; shift += 8) entry.numbers.push_back(static_cast<double>((value >> shift) & 0xFF) / 255.0);
}

enum ParameterKind : int32_t { PARAMETER_NUMBER = 0, PARAMETER_COLOUR = 1, PARAMETER_TEXTURE = 2 };

// The layer's effect and its parameters; image-file parameters are left out, and
// consecutive parameters of one name share one entry.
bool ReadEffect(GameDataReader& in, const GameDataList& parameters, const char* effectName, RoomLayer& layer) {
  auto info = std::make_unique<LayerEffectInfo>();
  info->name = effectName;
  for (uint32_t i = 0; i < parameters.Count(); ++i) {
    const GameDataRecord parameter = parameters.Item(i);
    const int32_t kind = parameter.I32(0);
    const char* name = parameter.Text(4, "");
    const char* value = parameter.Text(8, "");
    if (!in.Ok()) return false;
    if (ContainsImageFile(value)) continue;
    if (info->parameters.empty() || info->parameters.back().name != name) {
      LayerEffectParameter entry;
      entry.name = name;
      entry.type = kind == PARAMETER_TEXTURE ? 4 : 1;
      info->parameters.push_back(std::move(entry));
    }
    LayerEffectParameter& entry = info->parameters.back();
    if (kind == PARAMETER_NUMBER)
      entry.numbers.push_back(std::strtod(value, nullptr));
    else if (kind == PARAMETER_COLOUR)
      ReadColourParameter(value, entry);
    else
      entry.strings.emplace_back(value);
  }
  layer.effectInfo = std::move(info);
  return true;
}

enum DataLayerType : int32_t {
  DATA_LAYER_BACKGROUND = 1,
  DATA_LAYER_INSTANCES = 2,
  DATA_LAYER_ASSETS = 3,
  DATA_LAYER_TILEMAP = 4,
  DATA_LAYER_EFFECT = 6,
};

// Puts the elements a layer record lists (in file order) into its layer, each with the
// next element id, where the room's element order puts them one by one. On a fresh room
// layer that is in front of the ones before (instances, or the other kinds: a layer
// record lists only one), so the layer lists them newest first: each goes to the front
// at once, without a search for its place.
void PlaceDataElements(CRoom& room, RoomLayer& layer, std::vector<LayerElement>& read) {
  for (LayerElement& element : read) element.id = ElementIds_Next();
  const auto isInstance = [](const LayerElement& e) { return e.type == LAYER_ELEMENT_INSTANCE; };
  const bool oneKind =
      std::all_of(read.begin(), read.end(), isInstance) || std::none_of(read.begin(), read.end(), isInstance);
  if (layer.kind == kRoomLayerKind && layer.elements.empty() && oneKind) {
    for (const LayerElement& element : read) layer.elements.insert(layer.elements.begin(), element);
    return;
  }
  for (const LayerElement& element : read) room.InsertElement(layer, element, false);
}

bool ReadBackground(GameDataReader& in, uint64_t at, const RoomLayer& layer, std::vector<LayerElement>& read) {
  const GameDataRecord data = in.Record(at, kBackgroundDataBytes, "background layer");
  LayerElement element;
  element.type = LAYER_ELEMENT_BACKGROUND;
  element.visible = data.Bool(0);
  element.foreground = data.Bool(4);
  element.spriteIndex = data.I32(8);
  element.hTiled = data.Bool(12);
  element.vTiled = data.Bool(16);
  element.stretch = data.Bool(20);
  SplitColour(data.U32(24), element);
  element.imageIndex = data.F32(28);
  element.imageSpeed = data.F32(32);
  element.speedType = data.I32(36);
  if (!in.Ok()) return false;
  element.hasName = !layer.name.empty();
  element.name = layer.name;
  read.push_back(std::move(element));
  return true;
}

bool ReadInstanceIds(GameDataReader& in, uint64_t at, std::vector<LayerElement>& read) {
  const GameDataList ids = in.List(at, 4, "layer instance");
  for (uint32_t i = 0; i < ids.Count(); ++i) {
    LayerElement element;
    element.type = LAYER_ELEMENT_INSTANCE;
    element.instanceId = static_cast<int32_t>(ids.Word(i));
    read.push_back(std::move(element));
  }
  return in.Ok();
}

// One asset list of an assets layer: each entry an offset to a record of `recordSize`
// bytes, read into an element by `fill`.
template <typename Fill>
bool ReadAssetList(GameDataReader& in, uint32_t listOffset, uint32_t recordSize, const char* what,
                   std::vector<LayerElement>& read, Fill fill) {
  const GameDataList list = in.List(listOffset, 4, what);
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) {
    const GameDataRecord record = in.Record(list.Word(i), recordSize, what);
    LayerElement element;
    fill(record, element);
    if (!in.Ok()) return false;
    read.push_back(std::move(element));
  }
  return in.Ok();
}

void SetName(LayerElement& element, const char* name) {
  element.hasName = name[0] != '\0';
  element.name = name;
}

// Sprite and sequence records begin alike: name, asset index, position, scales, colour.
// The asset index.
int32_t ReadPlacedAssetHead(const GameDataRecord& r, LayerElement& e) {
  SetName(e, r.Text(0, ""));
  e.x = static_cast<float>(r.I32(8));
  e.y = static_cast<float>(r.I32(12));
  e.xScale = r.F32(16);
  e.yScale = r.F32(20);
  SplitColour(r.U32(24), e);
  return r.I32(4);
}

bool ReadAssets(GameDataReader& in, uint64_t at, std::vector<LayerElement>& read) {
  const GameDataRecord lists = in.Record(at, kAssetListsBytes, "asset layer");
  const uint32_t tiles = lists.U32(0), sprites = lists.U32(4), sequences = lists.U32(8), particles = lists.U32(12),
                 texts = lists.U32(16);
  if (!in.Ok()) return false;
  return ReadAssetList(in, tiles, 48, "tile", read,
                       [](const GameDataRecord& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_TILE;
                         e.visible = true;
                         e.x = static_cast<float>(r.I32(0));
                         e.y = static_cast<float>(r.I32(4));
                         e.spriteIndex = r.I32(8);
                         e.xo = r.I32(12);
                         e.yo = r.I32(16);
                         e.width = r.I32(20);
                         e.height = r.I32(24);
                         e.xScale = r.F32(36);
                         e.yScale = r.F32(40);
                         SplitColour(r.U32(44), e);
                       }) &&
         ReadAssetList(in, sprites, 44, "sprite", read,
                       [](const GameDataRecord& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_SPRITE;
                         e.spriteIndex = ReadPlacedAssetHead(r, e);
                         e.imageSpeed = r.F32(28);
                         e.speedType = r.I32(32);
                         e.imageIndex = e.headPosition = r.F32(36);
                         e.angle = r.F32(40);
                       }) &&
         ReadAssetList(in, sequences, 44, "sequence", read,
                       [](const GameDataRecord& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_SEQUENCE;
                         e.sequence = ReadPlacedAssetHead(r, e);
                         e.speedScale = r.F32(28);
                         e.carriedValue = r.I32(32);
                         e.headPosition = r.F32(36);
                         e.angle = r.F32(40);
                       }) &&
         ReadAssetList(in, particles, 36, "particle system", read,
                       [](const GameDataRecord& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_PARTICLE_SYSTEM;
                         SetName(e, r.Text(0, ""));
                         e.particleSystem = r.I32(4);
                         e.sequence = r.I32(8);  // the particle system asset
                         e.x = static_cast<float>(r.I32(12));
                         e.y = static_cast<float>(r.I32(16));
                         e.xScale = r.F32(20);
                         e.yScale = r.F32(24);
                         SplitColour(r.U32(28), e);
                         e.angle = r.F32(32);
                       }) &&
         ReadAssetList(in, texts, 80, "text", read, [](const GameDataRecord& r, LayerElement& e) {
           e.type = LAYER_ELEMENT_TEXT;
           SetName(e, r.Text(0, ""));
           e.x = static_cast<float>(r.I32(4));
           e.y = static_cast<float>(r.I32(8));
           e.fontIndex = r.I32(12);
           e.xScale = r.F32(16);
           e.yScale = r.F32(20);
           e.angle = r.F32(24);
           SplitColour(r.U32(28), e);
           e.xOrigin = r.F32(32);
           e.yOrigin = r.F32(36);
           e.text = r.Text(40, "");
           e.alignment = r.U32(44);
           e.charSpacing = r.F32(48);
           e.lineSpacing = r.F32(52);
           e.paragraphSpacing = r.F32(56);
           e.frameWidth = r.F32(60);
           e.frameHeight = r.F32(64);
           e.wrap = r.Bool(68);
           e.wrapMode = r.I32(72);
           e.carriedValue = r.I32(76);
         });
}

// The tilemap keeps pointing at its coded cells inside the file; they are decoded when
// the room is copied for play. The coded stream is bounded by the end of the file.
bool ReadTilemap(GameDataReader& in, uint64_t at, const RoomLayer& layer, std::vector<LayerElement>& read) {
  const GameDataRecord data = in.Record(at, kTilemapDataBytes, "tilemap");
  const int32_t tileset = data.I32(0);
  const int32_t width = data.I32(4);
  const int32_t height = data.I32(8);
  if (!in.Ok()) return false;
  if (width < 0 || height < 0) return in.Fail("a tilemap of %d by %d cells", width, height);
  if (tileset < 0) return true;
  LayerElement element;
  element.type = LAYER_ELEMENT_TILEMAP;
  element.tilesetIndex = tileset;
  element.width = width;
  element.height = height;
  element.dataMask = 0x7FFFFFFF;
  element.hasName = !layer.name.empty();
  element.name = layer.name;
  const GameDataView& file = in.File();
  element.tileData = file.base + at + kTilemapDataBytes;
  element.tileDataBytes = file.size - static_cast<size_t>(at + kTilemapDataBytes);
  read.push_back(std::move(element));
  return true;
}

bool ReadLayer(GameDataReader& in, uint32_t at, CRoom& room) {
  const GameDataRecord record = in.Record(at, kLayerRecordBytes, "layer");
  RoomLayer layer;
  layer.name = record.Text(0, "");
  layer.id = record.I32(4);
  const int32_t type = record.I32(8);
  layer.depth = record.I32(12);
  layer.xOffset = record.F32(16);
  layer.yOffset = record.F32(20);
  layer.hSpeed = record.F32(24);
  layer.vSpeed = record.F32(28);
  layer.visible = record.Bool(32);
  layer.effectEnabled = layer.effectToBeEnabled = record.Bool(36);
  const char* effectName = record.Text(40, "");
  const GameDataList parameters = in.Items(uint64_t{at} + kLayerRecordBytes, record.U32(44), kEffectParameterBytes,
                                           "effect parameter");
  if (!in.Ok()) return false;
  if (effectName[0] != '\0' && !ReadEffect(in, parameters, effectName, layer)) return false;
  const uint64_t typeData = parameters.End();
  std::vector<LayerElement> read;
  bool ok = true;
  switch (type) {
    case DATA_LAYER_BACKGROUND: ok = ReadBackground(in, typeData, layer, read); break;
    case DATA_LAYER_INSTANCES: ok = ReadInstanceIds(in, typeData, read); break;
    case DATA_LAYER_ASSETS: ok = ReadAssets(in, typeData, read); break;
    case DATA_LAYER_TILEMAP: ok = ReadTilemap(in, typeData, layer, read); break;
    default: break;  // effect layers and unknown types carry no elements
  }
  if (!ok) return false;
  PlaceDataElements(room, layer, read);
  LayerIds_NoteDataLayer(layer.id);
  room.InsertLayer(std::move(layer));
  return true;
}

void ReadView(const GameDataRecord& record, RoomView& view) {
  view.visible = record.Bool(0);
  view.viewX = static_cast<float>(record.I32(4));
  view.viewY = static_cast<float>(record.I32(8));
  view.viewW = static_cast<float>(record.I32(12));
  view.viewH = static_cast<float>(record.I32(16));
  view.portX = record.I32(20);
  view.portY = record.I32(24);
  view.portW = record.I32(28);
  view.portH = record.I32(32);
  view.angle = 0;
  view.hBorder = record.I32(36);
  view.vBorder = record.I32(40);
  view.hSpeed = record.I32(44);
  view.vSpeed = record.I32(48);
  view.followObject = record.I32(52);
  // Every view of every stored room has a camera of its own, built for its rectangle.
  CameraViewDefinition definition;
  definition.x = view.viewX;
  definition.y = view.viewY;
  definition.width = view.viewW;
  definition.height = view.viewH;
  definition.speedX = static_cast<float>(view.hSpeed);
  definition.speedY = static_cast<float>(view.vSpeed);
  definition.borderX = static_cast<float>(view.hBorder);
  definition.borderY = static_cast<float>(view.vBorder);
  definition.target = view.followObject;
  view.cameraId = Cameras().CreateFromRoomView(definition)->id;
}

void ReadInstanceRecord(const GameDataRecord& record, InstanceDefinition& definition) {
  definition.x = record.I32(0);
  definition.y = record.I32(4);
  definition.objectIndex = record.I32(8);
  definition.instanceId = record.I32(12);
  definition.creationCode = record.I32(16);
  definition.xScale = record.F32(20);
  definition.yScale = record.F32(24);
  definition.imageSpeed = record.F32(28);
  definition.imageIndex = record.I32(32);
  definition.colour = record.I32(36);
  definition.angle = record.F32(40);
  definition.preCreationCode = record.I32(44);
}

enum RoomFlags : uint16_t { ROOM_VIEWS_ENABLED = 0x1, ROOM_CLEAR_VIEW_BACKGROUND = 0x2, ROOM_KEEP_DISPLAY_BUFFER = 0x4 };

bool ReadRoom(GameDataReader& in, uint32_t at, uint8_t format, CRoom& room) {
  // Only the fields: a room read from the file is in no play yet, so the collision trees
  // that Clear rebuilds have nothing to do with it.
  room.ResetFields();
  const GameDataRecord record = in.Record(at, kRoomRecordBytes, "room record");
  room.name = record.Text(0, "");
  room.caption = record.Text(4, "");
  room.width = record.I32(8);
  room.height = record.I32(12);
  room.speed = record.I32(16);
  room.persistent = record.Bool(20);
  room.creationCode = record.I32(32);
  const uint16_t flags = record.U16(36);
  room.recordVersion = static_cast<int16_t>(record.U16(38));
  const uint32_t backgrounds = record.U32(40), views = record.U32(44), instances = record.U32(48),
                 tiles = record.U32(52), creationOrder = record.U32(56), layerList = record.U32(92),
                 sequences = record.U32(96);
  room.viewsEnabled = flags & ROOM_VIEWS_ENABLED;
  room.clearViewportBackground = flags & ROOM_CLEAR_VIEW_BACKGROUND;
  room.clearDisplayBuffer = !(flags & ROOM_KEEP_DISPLAY_BUFFER);
  room.physicsWorld = false;
  if (format >= kRoomFormatPhysics) {
    room.physicsWorld = record.Bool(60);
    // Gravity is kept in whole units; a corrupt value (NaN, out of range) converts to a
    // defined integer instead of being undefined.
    room.physicsGravityX = Real_TruncateToInt32(record.F32(80));
    room.physicsGravityY = Real_TruncateToInt32(record.F32(84));
    room.physicsPixToMeters = record.F32(88);
  }
  if (!in.Ok()) return false;

  if (in.List(backgrounds, 4, "background").Count() > 0) ShowRuntimeError("Background found");

  // Only eight views exist; further records are ignored.
  const GameDataList viewList = in.List(views, 4, "view");
  for (uint32_t i = 0; i < viewList.Count() && i < CRoom::kViewCount && in.Ok(); ++i)
    ReadView(in.Record(viewList.Word(i), kViewRecordBytes, "view"), room.views[i]);

  const GameDataList instanceList = in.List(instances, 4, "instance");
  room.instanceDefinitions.resize(instanceList.Count());
  for (uint32_t i = 0; i < instanceList.Count() && in.Ok(); ++i)
    ReadInstanceRecord(in.Record(instanceList.Word(i), kInstanceRecordBytes, "instance"), room.instanceDefinitions[i]);

  if (in.List(tiles, 4, "tile").Count() > 0) ShowRuntimeError("Room tiles found\n");
  if (!in.Ok()) return false;

  if (room.recordVersion >= 4) {
    const GameDataList order = in.List(creationOrder, 4, "creation order");
    room.creationOrder.reserve(order.Count());
    for (uint32_t i = 0; i < order.Count(); ++i) room.PushCreationOrder(static_cast<int32_t>(order.Word(i)));
  }
  if (room.recordVersion < 2) return in.Ok();

  const GameDataList layers = in.List(layerList, 4, "layer");
  for (uint32_t i = 0; i < layers.Count() && in.Ok(); ++i)
    if (!ReadLayer(in, layers.Word(i), room)) return false;

  if (room.recordVersion >= 3) {
    const GameDataList list = in.List(sequences, 4, "room sequence");
    for (uint32_t i = 0; i < list.Count(); ++i) room.roomSequences.push_back(static_cast<int32_t>(list.Word(i)));
  }
  return in.Ok();
}

}  // namespace

bool Rooms_LoadChunk(const GameDataChunk& chunk) {
  // A game's rooms start with every tile bit but the sign bit in force; room changes
  // leave the mask to the scripts from then on.
  TileMask_Global() = kTileDefaultMask;
  GameDataReader in(chunk, "ROOM");
  const GameDataList rooms = in.ChunkList("room");
  for (uint32_t i = 0; i < rooms.Count() && in.Ok(); ++i) {
    const uint32_t at = rooms.Word(i);
    if (at == 0) {
      Room_Table().Add(nullptr);  // no room at this index
      continue;
    }
    in.SetRecord("room", i);
    auto room = std::make_unique<CRoom>();
    if (!ReadRoom(in, at, chunk.format, *room)) return false;
    Room_Table().Add(std::move(room));
  }
  // Cameras made from here on are placed after the stored rooms' view cameras.
  Cameras().firstDynamicSlot = Cameras().cachedIndex;
  return in.Ok();
}

bool RoomOrder_Load(const GameDataView& file, uint32_t listOffset) {
  GameDataReader in(file, "GEN8", 0, file.size);
  const GameDataList list = in.List(listOffset, 4, "room order");
  if (!in.Ok()) return false;
  std::vector<int32_t> order;
  order.reserve(list.Count());
  // The header comes before the rooms in the file, so the indices are checked when a room
  // is entered, not here.
  for (uint32_t i = 0; i < list.Count(); ++i) order.push_back(static_cast<int32_t>(list.Word(i)));
  RoomOrder_Set(std::move(order));
  return true;
}
