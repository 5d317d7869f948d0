// Reading the "ROOM" chunk: room records, their views, placed instances and layers.
//
// Every read goes through GameDataView against offsets taken from the file itself; a
// reader remembers the first failed read, and the loader then names the room and the
// record it was reading, reports the file corrupt and stops.
#include "runner/room/room_chunk.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "runner/instance/loaded_game.h"
#include "runner/app/game_data_error.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"

namespace {

// Checked reads of one record; after a failed read every further read gives 0.
class RecordReader {
 public:
  RecordReader(const GameDataView& file, uint64_t base) : file_(file), base_(base) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  int32_t I32(uint32_t field) {
    int32_t value = 0;
    if (ok_ && !file_.ReadI32(base_ + field, &value)) ok_ = false;
    return ok_ ? value : 0;
  }
  uint32_t U32(uint32_t field) { return static_cast<uint32_t>(I32(field)); }
  float F32(uint32_t field) {
    float value = 0;
    if (ok_ && !file_.ReadF32(base_ + field, &value)) ok_ = false;
    return ok_ ? value : 0.0f;
  }
  uint16_t U16(uint32_t field) {
    uint16_t value = 0;
    if (ok_ && !file_.ReadU16(base_ + field, &value)) ok_ = false;
    return ok_ ? value : 0;
  }
  bool Bool(uint32_t field) { return I32(field) != 0; }
  // The text an offset field names; "" for offset 0; a failure when it points nowhere.
  const char* Text(uint32_t field) {
    const uint32_t offset = U32(field);
    if (!ok_ || offset == 0) return "";
    const char* text = file_.StringAt(offset);
    if (!text) ok_ = false;
    return text ? text : "";
  }
  uint64_t Base() const { return base_; }

 private:
  const GameDataView& file_;
  uint64_t base_;
  bool ok_ = true;
};

// A list: an int32 count, then that many 32-bit words, all inside the file. The count
// (0 for offset 0); -1 when the list does not fit.
int32_t ListCount(const GameDataView& file, uint32_t offset) {
  if (offset == 0) return 0;
  int32_t count = 0;
  if (!file.ReadI32(offset, &count) || count < 0) return -1;
  if (!file.Contains(uint64_t{offset} + 4, uint64_t(count) * 4)) return -1;
  return count;
}

uint32_t ListEntry(const GameDataView& file, uint32_t listOffset, int32_t index) {
  uint32_t value = 0;
  file.ReadU32(uint64_t{listOffset} + 4 + uint64_t(index) * 4, &value);  // in bounds: ListCount checked
  return value;
}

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
bool ReadEffect(const GameDataView& file, RecordReader& record, const char* effectName, int32_t parameterCount,
                RoomLayer& layer) {
  auto info = std::make_unique<LayerEffectInfo>();
  info->name = effectName;
  for (int32_t i = 0; i < parameterCount; ++i) {
    RecordReader parameter(file, record.Base() + 48 + uint64_t(i) * 12);
    const int32_t kind = parameter.I32(0);
    const char* name = parameter.Text(4);
    const char* value = parameter.Text(8);
    if (!parameter.Ok()) return false;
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

// Adds an element read from the data with the next element id, by the element order.
void AddDataElement(CRoom& room, RoomLayer& layer, LayerElement element) {
  element.id = ElementIds_Next();
  room.InsertElement(layer, element, false);
}

bool ReadBackground(const GameDataView& file, uint64_t at, CRoom& room, RoomLayer& layer) {
  RecordReader data(file, at);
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
  if (!data.Ok()) return false;
  element.hasName = !layer.name.empty();
  element.name = layer.name;
  AddDataElement(room, layer, element);
  return true;
}

bool ReadInstanceIds(const GameDataView& file, uint64_t at, CRoom& room, RoomLayer& layer) {
  int32_t count = 0;
  if (!file.ReadI32(at, &count) || count < 0 || !file.Contains(at + 4, uint64_t(count) * 4)) return false;
  for (int32_t i = 0; i < count; ++i) {
    LayerElement element;
    element.type = LAYER_ELEMENT_INSTANCE;
    file.ReadI32(at + 4 + uint64_t(i) * 4, &element.instanceId);
    AddDataElement(room, layer, element);
  }
  return true;
}

// One asset list of an assets layer: each entry an offset to a record of `recordSize`
// bytes, read into an element by `fill`.
template <typename Fill>
bool ReadAssetList(const GameDataView& file, uint32_t listOffset, uint32_t recordSize, CRoom& room, RoomLayer& layer,
                   Fill fill) {
  const int32_t count = ListCount(file, listOffset);
  if (count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = ListEntry(file, listOffset, i);
    if (!file.Contains(at, recordSize)) return false;
    RecordReader record(file, at);
    LayerElement element;
    fill(record, element);
    if (!record.Ok()) return false;
    AddDataElement(room, layer, element);
  }
  return true;
}

void SetName(LayerElement& element, const char* name) {
  element.hasName = name[0] != '\0';
  element.name = name;
}

// Sprite and sequence records begin alike: name, asset index, position, scales, colour.
// The asset index.
int32_t ReadPlacedAssetHead(RecordReader& r, LayerElement& e) {
  SetName(e, r.Text(0));
  e.x = static_cast<float>(r.I32(8));
  e.y = static_cast<float>(r.I32(12));
  e.xScale = r.F32(16);
  e.yScale = r.F32(20);
  SplitColour(r.U32(24), e);
  return r.I32(4);
}

bool ReadAssets(const GameDataView& file, uint64_t at, CRoom& room, RoomLayer& layer) {
  RecordReader lists(file, at);
  const uint32_t tiles = lists.U32(0), sprites = lists.U32(4), sequences = lists.U32(8), particles = lists.U32(12),
                 texts = lists.U32(16);
  if (!lists.Ok()) return false;
  return ReadAssetList(file, tiles, 48, room, layer,
                       [](RecordReader& r, LayerElement& e) {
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
         ReadAssetList(file, sprites, 44, room, layer,
                       [](RecordReader& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_SPRITE;
                         e.spriteIndex = ReadPlacedAssetHead(r, e);
                         e.imageSpeed = r.F32(28);
                         e.speedType = r.I32(32);
                         e.imageIndex = e.headPosition = r.F32(36);
                         e.angle = r.F32(40);
                       }) &&
         ReadAssetList(file, sequences, 44, room, layer,
                       [](RecordReader& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_SEQUENCE;
                         e.sequence = ReadPlacedAssetHead(r, e);
                         e.speedScale = r.F32(28);
                         e.carriedValue = r.I32(32);
                         e.headPosition = r.F32(36);
                         e.angle = r.F32(40);
                       }) &&
         ReadAssetList(file, particles, 36, room, layer,
                       [](RecordReader& r, LayerElement& e) {
                         e.type = LAYER_ELEMENT_PARTICLE_SYSTEM;
                         SetName(e, r.Text(0));
                         e.particleSystem = r.I32(4);
                         e.sequence = r.I32(8);  // the particle system asset
                         e.x = static_cast<float>(r.I32(12));
                         e.y = static_cast<float>(r.I32(16));
                         e.xScale = r.F32(20);
                         e.yScale = r.F32(24);
                         SplitColour(r.U32(28), e);
                         e.angle = r.F32(32);
                       }) &&
         ReadAssetList(file, texts, 80, room, layer, [](RecordReader& r, LayerElement& e) {
           e.type = LAYER_ELEMENT_TEXT;
           SetName(e, r.Text(0));
           e.x = static_cast<float>(r.I32(4));
           e.y = static_cast<float>(r.I32(8));
           e.fontIndex = r.I32(12);
           e.xScale = r.F32(16);
           e.yScale = r.F32(20);
           e.angle = r.F32(24);
           SplitColour(r.U32(28), e);
           e.xOrigin = r.F32(32);
           e.yOrigin = r.F32(36);
           e.text = r.Text(40);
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
bool ReadTilemap(const GameDataView& file, uint64_t at, CRoom& room, RoomLayer& layer) {
  RecordReader data(file, at);
  const int32_t tileset = data.I32(0);
  const int32_t width = data.I32(4);
  const int32_t height = data.I32(8);
  if (!data.Ok() || width < 0 || height < 0) return false;
  if (tileset < 0) return true;
  LayerElement element;
  element.type = LAYER_ELEMENT_TILEMAP;
  element.tilesetIndex = tileset;
  element.width = width;
  element.height = height;
  element.dataMask = 0x7FFFFFFF;
  element.hasName = !layer.name.empty();
  element.name = layer.name;
  element.tileData = file.base + at + 12;
  element.tileDataBytes = file.size - static_cast<size_t>(at + 12);
  AddDataElement(room, layer, element);
  return true;
}

bool ReadLayer(const GameDataView& file, uint32_t at, CRoom& room) {
  RecordReader record(file, at);
  RoomLayer layer;
  layer.name = record.Text(0);
  layer.id = record.I32(4);
  const int32_t type = record.I32(8);
  layer.depth = record.I32(12);
  layer.xOffset = record.F32(16);
  layer.yOffset = record.F32(20);
  layer.hSpeed = record.F32(24);
  layer.vSpeed = record.F32(28);
  layer.visible = record.Bool(32);
  layer.effectEnabled = layer.effectToBeEnabled = record.Bool(36);
  const char* effectName = record.Text(40);
  const int32_t parameterCount = record.I32(44);
  if (!record.Ok() || parameterCount < 0 || !file.Contains(uint64_t{at} + 48, uint64_t(parameterCount) * 12)) return false;
  if (effectName[0] != '\0' && !ReadEffect(file, record, effectName, parameterCount, layer)) return false;
  const uint64_t typeData = uint64_t{at} + 48 + uint64_t(parameterCount) * 12;
  bool ok = true;
  switch (type) {
    case DATA_LAYER_BACKGROUND: ok = ReadBackground(file, typeData, room, layer); break;
    case DATA_LAYER_INSTANCES: ok = ReadInstanceIds(file, typeData, room, layer); break;
    case DATA_LAYER_ASSETS: ok = ReadAssets(file, typeData, room, layer); break;
    case DATA_LAYER_TILEMAP: ok = ReadTilemap(file, typeData, room, layer); break;
    default: break;  // effect layers and unknown types carry no elements
  }
  if (!ok) return false;
  LayerIds_NoteDataLayer(layer.id);
  room.InsertLayer(std::move(layer));
  return true;
}

bool ReadView(const GameDataView& file, uint32_t at, RoomView& view) {
  RecordReader record(file, at);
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
  return record.Ok();
}

bool ReadInstanceRecord(const GameDataView& file, uint32_t at, InstanceDefinition& definition) {
  if (!file.Contains(at, 48)) return false;
  RecordReader record(file, at);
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
  return record.Ok();
}

// What the loader was reading when a record turned out corrupt.
struct LoadFailure {
  const char* what = nullptr;
};

enum RoomFlags : uint16_t { ROOM_VIEWS_ENABLED = 0x1, ROOM_CLEAR_VIEW_BACKGROUND = 0x2, ROOM_KEEP_DISPLAY_BUFFER = 0x4 };

bool ReadRoom(const GameDataView& file, uint32_t at, CRoom& room, LoadFailure& failure) {
  RecordReader record(file, at);
  room.Clear();
  failure.what = "room record";
  room.name = record.Text(0);
  room.caption = record.Text(4);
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
  if (!record.Ok()) return false;
  room.viewsEnabled = flags & ROOM_VIEWS_ENABLED;
  room.clearViewportBackground = flags & ROOM_CLEAR_VIEW_BACKGROUND;
  room.clearDisplayBuffer = !(flags & ROOM_KEEP_DISPLAY_BUFFER);

  room.physicsWorld = false;
  if (LoadedGame_Format() >= 6) {
    room.physicsWorld = record.Bool(60);
    // Gravity is kept in whole units; a corrupt value (NaN, out of range) converts to a
    // defined integer instead of being undefined.
    room.physicsGravityX = Real_TruncateToInt32(record.F32(80));
    room.physicsGravityY = Real_TruncateToInt32(record.F32(84));
    room.physicsPixToMeters = record.F32(88);
    if (!record.Ok()) return false;
  }

  failure.what = "background list";
  const int32_t backgroundCount = ListCount(file, backgrounds);
  if (backgroundCount < 0) return false;
  if (backgroundCount > 0) ShowRuntimeError("Background found");

  failure.what = "view";
  const int32_t viewCount = ListCount(file, views);
  if (viewCount < 0) return false;
  // Only eight views exist; further records are ignored.
  for (int32_t i = 0; i < viewCount && i < CRoom::kViewCount; ++i)
    if (!ReadView(file, ListEntry(file, views, i), room.views[i])) return false;

  failure.what = "instance record";
  const int32_t instanceCount = ListCount(file, instances);
  if (instanceCount < 0) return false;
  room.instanceDefinitions.resize(static_cast<size_t>(instanceCount));
  for (int32_t i = 0; i < instanceCount; ++i)
    if (!ReadInstanceRecord(file, ListEntry(file, instances, i), room.instanceDefinitions[static_cast<size_t>(i)]))
      return false;

  failure.what = "tile list";
  const int32_t tileCount = ListCount(file, tiles);
  if (tileCount < 0) return false;
  if (tileCount > 0) ShowRuntimeError("Room tiles found\n");

  if (room.recordVersion >= 4) {
    failure.what = "creation order";
    const int32_t count = ListCount(file, creationOrder);
    if (count < 0) return false;
    room.creationOrder.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) room.PushCreationOrder(static_cast<int32_t>(ListEntry(file, creationOrder, i)));
  }
  if (room.recordVersion < 2) return true;

  failure.what = "layer";
  const int32_t layerCount = ListCount(file, layerList);
  if (layerCount < 0) return false;
  for (int32_t i = 0; i < layerCount; ++i)
    if (!ReadLayer(file, ListEntry(file, layerList, i), room)) return false;

  if (room.recordVersion >= 3) {
    failure.what = "room sequence list";
    const int32_t count = ListCount(file, sequences);
    if (count < 0) return false;
    for (int32_t i = 0; i < count; ++i) room.roomSequences.push_back(static_cast<int32_t>(ListEntry(file, sequences, i)));
  }
  return true;
}

}  // namespace

bool Rooms_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  int32_t count = 0;
  if (!file.Contains(chunkOffset, chunkLength) || !file.ReadI32(chunkOffset, &count) || count < 0 ||
      uint64_t(count) * 4 + 4 > chunkLength) {
    GameData_Fail("ROOM chunk: room list does not fit the chunk");
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = ListEntry(file, chunkOffset, i);
    if (at == 0) {
      Room_Table().Add(nullptr);  // no room at this index
      continue;
    }
    auto room = std::make_unique<CRoom>();
    LoadFailure failure;
    if (!ReadRoom(file, at, *room, failure)) {
      GameData_Fail("ROOM chunk: room %d (offset %u): corrupt %s", i, at, failure.what);
      return false;
    }
    Room_Table().Add(std::move(room));
  }
  return true;
}

bool RoomOrder_Load(const GameDataView& file, uint32_t listOffset) {
  const int32_t count = ListCount(file, listOffset);
  if (count < 0) {
    GameData_Fail("Room order list at offset %u does not fit the file", listOffset);
    return false;
  }
  std::vector<int32_t> order;
  // The header comes before the rooms in the file, so the indices are checked when a room
  // is entered, not here.
  for (int32_t i = 0; i < count; ++i) order.push_back(static_cast<int32_t>(ListEntry(file, listOffset, i)));
  RoomOrder_Set(std::move(order));
  return true;
}
