// room_get_info: a room described as a struct of its settings, views, layers with their
// elements, and instance definitions.
//
// Each member has a fixed kind: "int" members are numbers from 32-bit integers, "real"
// members numbers from 32-bit floats, "bool" members bool values, "ref" members
// references. Tilemap data that lies in the game data file is run-length coded; data
// made at run time is raw, and both give the same "tiles" array.
#include <algorithm>
#include <cstring>

#include "runner/builtins/math_methods.h"
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/instance/object_table.h"
#include "runner/room/room.h"
#include "runner/room/tile_rle.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"
#include "runner/value/script_table.h"
#include "runner/value/value_holder.h"

namespace {

// [SECTION] Building structs and arrays.

constexpr uint32_t kMemberFlags = 7;

class Info {
 public:
  Info() : object_(PlainStruct_New()) {}
  explicit Info(BkObjectBase* object) : object_(object) {}
  BkObjectBase* object() const { return object_; }
  void Int(const char* name, int32_t value) { object_->SetMemberReal(name, value, kMemberFlags); }
  void Real(const char* name, float value) { object_->SetMemberReal(name, value, kMemberFlags); }
  void Bool(const char* name, bool value) { object_->SetMemberBool(name, value, kMemberFlags); }
  void String(const char* name, const std::string& value) {
    object_->SetMemberString(name, value.c_str(), kMemberFlags);
  }
  void Int64(const char* name, int64_t value) { object_->SetMemberInt64(name, value, kMemberFlags); }
  void Ref(const char* name, int32_t type, int32_t index) {
    object_->SetMemberRef(
        name,
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(index)),
        kMemberFlags);
  }
  void Value(const char* name, const BkValue& value) { object_->SetMemberValue(name, value, kMemberFlags); }
  void Struct(const char* name, const Info& member) { object_->SetMemberObject(name, member.object(), kMemberFlags); }

 private:
  BkObjectBase* object_;
};

// A new array that the caller fills and then stores as a member.
class List {
 public:
  List() {
    array_.v.flags = 0;
    array_.v.kind = KIND_ARRAY;
    array_.v.arr = ValueArray_Create();
  }
  void Push(const BkValue& value) {
    ValueArray_StoreElement(array_.v, value, nullptr, ValueArray_Length(array_.v.arr));
  }
  void PushStruct(const Info& info) {
    BkValue value;
    value.flags = 0;
    BkValue_ConstructStruct(value, info.object());
    Push(value);
  }
  const BkValue& value() const { return array_.v; }
  ValueArray* array() { return array_.v.arr; }

 private:
  ValueHolder array_;
};

// 100000 plus a code index, -1 when there is none.
int32_t CodeIndex(int32_t code) { return code < 0 ? -1 : SCRIPT_INDEX_BASE + code; }

// The function index of a layer's script value when it is a method, else -1.
int32_t LayerFunction(const BkValue& value) {
  return BkValue_Kind(value) == KIND_STRUCT && Object_IsMethod(value.obj) ? Method_GetFunctionIndex(value) : -1;
}

// [SECTION] Views.

// The followed object or instance as a packed reference in a 64-bit integer.
int64_t FollowedReference(int32_t stored) {
  const uint64_t word = static_cast<uint32_t>(stored);
  return static_cast<int64_t>(word < 100000 ? 0x0100000000000000ull + word : 0x0400000100000000ull + word);
}

void AddViews(Info& info, const CRoom& room) {
  List views;
  for (const RoomView& view : room.views) {
    Info v;
    v.Bool("visible", view.visible);
    v.Real("xview", view.viewX);
    v.Real("yview", view.viewY);
    v.Real("wview", view.viewW);
    v.Real("hview", view.viewH);
    v.Int("xport", view.portX);
    v.Int("yport", view.portY);
    v.Int("wport", view.portW);
    v.Int("hport", view.portH);
    v.Int("hborder", view.hBorder);
    v.Int("vborder", view.vBorder);
    v.Int("hspeed", view.hSpeed);
    v.Int("vspeed", view.vSpeed);
    v.Int64("object", FollowedReference(view.followObject));
    v.Int("cameraID", view.cameraId);
    views.PushStruct(v);
  }
  info.Value("views", views.value());
}

// [SECTION] Layers and their elements.

void AddEffectInfo(Info& layerInfo, const LayerEffectInfo& effect) {
  Info e;
  e.String("name", effect.name);
  e.Bool("singleLayerOnly", effect.singleLayerOnly);
  List parameters;
  for (const LayerEffectParameter& parameter : effect.parameters) {
    Info p;
    p.String("name", parameter.name);
    if (parameter.type < 1 || parameter.type > 4) {
      p.Int("values", 0);
    } else {
      List values;
      BkValue value;
      value.flags = 0;
      if (parameter.type == 4) {
        for (const std::string& text : parameter.strings) {
          ValueHolder holder;
          BkValue_ConstructCString(holder.v, text.c_str());
          values.Push(holder.v);
        }
      } else {
        for (double number : parameter.numbers) {
          if (parameter.type == 1) BkValue_ConstructReal(value, static_cast<float>(number));
          if (parameter.type == 2) BkValue_ConstructInt32(value, static_cast<int32_t>(number));
          if (parameter.type == 3) BkValue_ConstructBool(value, number != 0);
          values.Push(value);
        }
      }
      p.Value("values", values.value());
    }
    parameters.PushStruct(p);
  }
  e.Value("effectParams", parameters.value());
  layerInfo.Struct("effectInfo", e);
}

// The tile words of a tilemap, one 64-bit integer each. Data in the game data file is
// run-length coded: a control byte c; with its top bit set the next word repeats
// (c & 0x7F) + 1 times, otherwise (c & 0x7F) literal words follow.
void AddTiles(Info& element, const LayerElement& tilemap) {
  List tiles;
  const auto* bytes = static_cast<const uint8_t*>(tilemap.tileData);
  const size_t size = bytes ? tilemap.tileDataBytes : 0;
  // No more tiles than the data can describe: a corrupt map size would ask for gigabytes.
  const size_t supplied = GameData_ContainsPointer(bytes) ? TileData_MaxCells(size) : size / sizeof(uint32_t);
  const int64_t claimed = tilemap.width > 0 && tilemap.height > 0 ? int64_t{tilemap.width} * tilemap.height : 0;
  const int64_t total = std::min<int64_t>(claimed, static_cast<int64_t>(std::min<size_t>(supplied, INT32_MAX)));
  if (total > 0 && total <= INT32_MAX) {
    // Sized first by writing the last element.
    ValueArray_EnsureLength(tiles.array(), static_cast<int32_t>(total));
    for (int32_t i = 0; i < static_cast<int32_t>(total); ++i) {
      BkValue* slot = ValueArray_At(tiles.array(), i);
      slot->flags = 0;
      BkValue_ConstructInt64(*slot, 0);
    }
    auto word = [&](size_t at) {
      uint32_t w = 0;
      std::memcpy(&w, bytes + at, sizeof w);
      return w;
    };
    int64_t written = 0;
    size_t at = 0;
    if (GameData_ContainsPointer(bytes)) {
      while (written < total && at < size) {
        const uint8_t control = bytes[at++];
        const int32_t run = control & 0x7F;
        if (control & 0x80) {
          if (at + 4 > size) break;
          const uint32_t repeated = word(at);
          at += 4;
          for (int32_t r = 0; r <= run && written < total; ++r)
            ValueArray_At(tiles.array(), static_cast<int32_t>(written++))->i64 = repeated;
        } else {
          for (int32_t r = 0; r < run && written < total && at + 4 <= size; ++r, at += 4)
            ValueArray_At(tiles.array(), static_cast<int32_t>(written++))->i64 = word(at);
        }
      }
    } else {
      for (; written < total && at + 4 <= size; ++written, at += 4)
        ValueArray_At(tiles.array(), static_cast<int32_t>(written))->i64 = word(at);
    }
  }
  element.Value("tiles", tiles.value());
}

void AddElementFields(Info& e, const LayerElement& el, bool tilemapData) {
  switch (el.type) {
    case LAYER_ELEMENT_BACKGROUND:
      e.Bool("visible", el.visible);
      e.Ref("sprite_index", REFTYPE_SPRITE, el.spriteIndex);
      e.Bool("htiled", el.hTiled);
      e.Bool("vtiled", el.vTiled);
      e.Real("xscale", el.xScale);
      e.Real("yscale", el.yScale);
      e.Bool("stretch", el.stretch);
      e.Int("blendColour", el.blend);
      e.Real("blendAlpha", el.alpha);
      e.Real("image_index", el.imageIndex);
      e.Real("image_speed", el.imageSpeed);
      e.Int("speed_type", el.speedType);
      break;
    case LAYER_ELEMENT_INSTANCE: e.Ref("inst_id", REFTYPE_INSTANCE, el.instanceId); break;
    case LAYER_ELEMENT_SPRITE:
      e.Ref("sprite_index", REFTYPE_SPRITE, el.spriteIndex);
      e.Real("image_index", el.imageIndex);
      e.Real("image_speed", el.imageSpeed);
      e.Int("speed_type", el.speedType);
      e.Real("image_xscale", el.xScale);
      e.Real("image_yscale", el.yScale);
      e.Real("image_angle", el.angle);
      e.Int("image_blend", el.blend);
      e.Real("image_alpha", el.alpha);
      e.Real("x", el.x);
      e.Real("y", el.y);
      break;
    case LAYER_ELEMENT_TILEMAP:
      e.Real("x", el.x);
      e.Real("y", el.y);
      e.Int("width", el.width);
      e.Int("height", el.height);
      e.Int("data_mask", el.dataMask);
      e.Ref("tileset_index", REFTYPE_TILESET, el.tilesetIndex);
      if (tilemapData) AddTiles(e, el);
      break;
    case LAYER_ELEMENT_PARTICLE_SYSTEM:
      e.Real("x", el.x);
      e.Real("y", el.y);
      e.Ref("ps", REFTYPE_PARTICLE_SYSTEM_RESOURCE, el.particleSystem);
      e.Real("xscale", el.xScale);
      e.Real("yscale", el.yScale);
      e.Real("angle", el.angle);
      e.Int("blend", el.blend);
      e.Real("alpha", el.alpha);
      break;
    case LAYER_ELEMENT_TILE:
      e.Bool("visible", el.visible);
      e.Ref("sprite_index", REFTYPE_SPRITE, el.spriteIndex);
      e.Real("x", el.x);
      e.Real("y", el.y);
      e.Int("width", el.width);
      e.Int("height", el.height);
      e.Real("image_xscale", el.xScale);
      e.Real("image_yscale", el.yScale);
      e.Real("image_angle", el.angle);
      e.Int("image_blend", el.blend);
      e.Int("image_alpha", Real_TruncateToInt32(el.alpha));
      e.Int("xo", el.xo);
      e.Int("yo", el.yo);
      break;
    case LAYER_ELEMENT_SEQUENCE:
      e.Ref("seq_id", REFTYPE_SEQUENCE, el.sequence);
      e.Real("image_speed", el.imageSpeed);
      e.Int("speedType", el.speedType);
      e.Real("image_xscale", el.xScale);
      e.Real("image_yscale", el.yScale);
      e.Real("image_angle", el.angle);
      e.Int("image_blend", el.blend);
      e.Real("image_alpha", el.alpha);
      e.Real("x", el.x);
      e.Real("y", el.y);
      e.Int("head_position", Real_TruncateToInt32(el.headPosition));
      break;
    case LAYER_ELEMENT_TEXT:
      e.Real("x", el.x);
      e.Real("y", el.y);
      e.Ref("font_index", REFTYPE_FONT, el.fontIndex);
      e.Real("xscale", el.xScale);
      e.Real("yscale", el.yScale);
      e.Real("angle", el.angle);
      e.Int("blend", el.blend);
      e.Real("alpha", el.alpha);
      e.Real("xorigin", el.xOrigin);
      e.Real("yorigin", el.yOrigin);
      e.Int("origin", el.origin);
      e.String("text", el.text);
      e.Int("h_align", static_cast<int32_t>(el.alignment & 0xFF));
      e.Int("v_align", static_cast<int32_t>((el.alignment >> 8) & 0xFF));
      e.Real("char_spacing", el.charSpacing);
      e.Real("line_spacing", el.lineSpacing);
      e.Real("frame_width", el.frameWidth);
      e.Real("frame_height", el.frameHeight);
      e.Bool("wrap", el.wrap);
      e.Int("wrap_mode", el.wrapMode);
      break;
    default: break;
  }
}

void AddLayers(Info& info, const CRoom& room, bool elements, bool tilemapData) {
  List layers;
  for (const RoomLayer& layer : room.layers) {
    Info l;
    l.Int("id", layer.id);
    l.String("name", layer.name);
    l.Int("depth", layer.depth);
    l.Real("xoffset", layer.xOffset);
    l.Real("yoffset", layer.yOffset);
    l.Real("hspeed", layer.hSpeed);
    l.Real("vspeed", layer.vSpeed);
    l.Bool("visible", layer.visible);
    l.Int("beginScript", LayerFunction(layer.beginScript));
    l.Int("endScript", LayerFunction(layer.endScript));
    l.Int("effect", LayerFunction(layer.effect));
    l.Bool("effectEnabled", layer.effectEnabled);
    l.Bool("effectToBeEnabled", layer.effectToBeEnabled);
    l.Ref("shaderID", REFTYPE_SHADER, layer.shaderIndex);
    if (layer.effectInfo) AddEffectInfo(l, *layer.effectInfo);
    if (elements) {
      List list;
      for (const LayerElement& element : layer.elements) {
        Info e;
        if (element.hasName) e.String("name", element.name);
        e.Int("id", element.id);
        e.Int("type", element.type);
        AddElementFields(e, element, tilemapData);
        list.PushStruct(e);
      }
      l.Value("elements", list.value());
    }
    layers.PushStruct(l);
  }
  info.Value("layers", layers.value());
}

// [SECTION] Instance definitions.

void AddInstances(Info& info, const CRoom& room) {
  List instances;
  for (const InstanceDefinition& definition : room.instanceDefinitions) {
    Info i;
    i.Int("x", definition.x);
    i.Int("y", definition.y);
    // An object index that names no object gives the "<undefined>" name.
    i.String("object_index", Object_GetName(definition.objectIndex));
    i.Int("creation_code", CodeIndex(definition.creationCode));
    i.Int("pre_creation_code", CodeIndex(definition.preCreationCode));
    i.Real("xscale", definition.xScale);
    i.Real("yscale", definition.yScale);
    i.Real("image_speed", definition.imageSpeed);
    i.Int("image_index", definition.imageIndex);
    i.Int("colour", definition.colour);
    i.Real("angle", definition.angle);
    i.Ref("id", REFTYPE_INSTANCE, definition.instanceId);
    instances.PushStruct(i);
  }
  info.Value("instances", instances.value());
}

// An optional flag: undefined or missing counts as the default.
bool Flag(BkValue* args, int argc, int n, bool byDefault) {
  if (n >= argc || BkValue_Kind(args[n]) == KIND_UNDEFINED) return byDefault;
  return BkGB(args, n);
}

// The room record described: with `live`, the running room or a persistent room's kept
// state when there is one.
const CRoom* DescribedRoom(int32_t index, bool live) {
  if (live) {
    if (index == Room_Current().index && Room_Current().record) return Room_Current().record;
    if (const CRoom* kept = Room_GetKept(index)) return kept;
  }
  return Room_GetByIndex(index);
}

}  // namespace

ZV_RESOURCE_BUILTIN(room_get_info) {
  FixedArguments<1> a(argc, args);
  const int32_t index = Arg_GetRoom(a.data(), 0, RefCheck::Strict);
  const bool views = Flag(args, argc, 1, true), instances = Flag(args, argc, 2, true);
  const bool layers = Flag(args, argc, 3, true), elements = Flag(args, argc, 4, true);
  const bool tilemapData = Flag(args, argc, 5, true), live = Flag(args, argc, 6, false);
  const CRoom* room = DescribedRoom(index, live);
  if (!room) return;

  Info info;
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStruct(result, info.object());
  info.Int("width", room->width);
  info.Int("height", room->height);
  info.Bool("persistent", room->persistent);
  info.Int("creationCode", CodeIndex(room->creationCode));
  info.Bool("physicsWorld", room->physicsWorld);
  info.Int("physicsGravityX", room->physicsGravityX);
  info.Int("physicsGravityY", room->physicsGravityY);
  info.Real("physicsPixToMeters", room->physicsPixToMeters);
  info.Bool("enableViews", room->viewsEnabled);
  info.Bool("clearViewportBackground", room->clearViewportBackground);
  if (views) AddViews(info, *room);
  if (layers) AddLayers(info, *room, elements, tilemapData);
  if (instances) AddInstances(info, *room);
}
