// Room descriptions in the game manifest (JSON), read into RoomDescription.
//
// Every key is optional and keeps the RoomDescription default when missing; a key of the wrong
// JSON type is an error naming the room and the key.
#include <json-c/json.h>

#include "tools/datafile/rooms_chunk.h"

namespace datafile {

namespace {

class Fields {
 public:
  Fields(json_object* object, std::string context, std::string& error)
      : object_(object), context_(std::move(context)), error_(error) {}

  bool Ok() const { return ok_; }
  void Int(const char* key, int32_t& out) {
    if (json_object* v = Get(key, json_type_int)) out = json_object_get_int(v);
  }
  void Colour(const char* key, uint32_t& out) {
    if (json_object* v = Get(key, json_type_int)) out = static_cast<uint32_t>(json_object_get_int64(v));
  }
  void Float(const char* key, float& out) {
    json_object* v = nullptr;
    if (!ok_ || !json_object_object_get_ex(object_, key, &v)) return;
    if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int)) return Wrong(key);
    out = static_cast<float>(json_object_get_double(v));
  }
  void Bool(const char* key, bool& out) {
    if (json_object* v = Get(key, json_type_boolean)) out = json_object_get_boolean(v);
  }
  void String(const char* key, std::string& out) {
    if (json_object* v = Get(key, json_type_string)) out = json_object_get_string(v);
  }
  void Ints(const char* key, std::vector<int32_t>& out) {
    json_object* list = Get(key, json_type_array);
    if (!list) return;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* item = json_object_array_get_idx(list, i);
      if (!json_object_is_type(item, json_type_int)) return Wrong(key);
      out.push_back(json_object_get_int(item));
    }
  }
  // Each object of an array read by `read`, which gets the item and its context.
  template <typename Item, typename Read>
  void Objects(const char* key, std::vector<Item>& out, Read read) {
    json_object* list = Get(key, json_type_array);
    if (!list) return;
    for (size_t i = 0; i < json_object_array_length(list) && ok_; ++i) {
      json_object* item = json_object_array_get_idx(list, i);
      const std::string context = context_ + "." + key + "[" + std::to_string(i) + "]";
      if (!json_object_is_type(item, json_type_object)) {
        Fail(context + ": not an object");
        return;
      }
      Fields fields(item, context, error_);
      out.emplace_back();
      read(fields, out.back());
      ok_ = fields.Ok();
    }
  }

 private:
  json_object* Get(const char* key, json_type type) {
    json_object* v = nullptr;
    if (!ok_ || !json_object_object_get_ex(object_, key, &v)) return nullptr;
    if (!json_object_is_type(v, type)) {
      Wrong(key);
      return nullptr;
    }
    return v;
  }
  void Wrong(const char* key) { Fail(context_ + "." + key + ": wrong type"); }
  void Fail(const std::string& message) {
    if (ok_) error_ = message;
    ok_ = false;
  }

  json_object* object_;
  std::string context_;
  std::string& error_;
  bool ok_ = true;
};

void ReadView(Fields& f, RoomViewDescription& v) {
  f.Bool("visible", v.visible);
  f.Int("viewX", v.viewX);
  f.Int("viewY", v.viewY);
  f.Int("viewW", v.viewW);
  f.Int("viewH", v.viewH);
  f.Int("portX", v.portX);
  f.Int("portY", v.portY);
  f.Int("portW", v.portW);
  f.Int("portH", v.portH);
  f.Int("hBorder", v.hBorder);
  f.Int("vBorder", v.vBorder);
  f.Int("hSpeed", v.hSpeed);
  f.Int("vSpeed", v.vSpeed);
  f.Int("followObject", v.followObject);
}

void ReadInstance(Fields& f, RoomInstanceDescription& i) {
  f.Int("x", i.x);
  f.Int("y", i.y);
  f.String("object", i.object);
  f.Int("objectIndex", i.objectIndex);
  f.Int("id", i.id);
  f.String("creationCode", i.creationCode);
  f.String("preCreationCode", i.preCreationCode);
  f.Float("xScale", i.xScale);
  f.Float("yScale", i.yScale);
  f.Float("imageSpeed", i.imageSpeed);
  f.Float("angle", i.angle);
  f.Int("imageIndex", i.imageIndex);
  f.Colour("colour", i.colour);
}

void ReadAsset(Fields& f, RoomAssetDescription& a) {
  f.Int("kind", a.kind);
  f.String("name", a.name);
  f.Int("asset", a.asset);
  f.Int("x", a.x);
  f.Int("y", a.y);
  f.Float("xScale", a.xScale);
  f.Float("yScale", a.yScale);
  f.Float("angle", a.angle);
  f.Colour("colour", a.colour);
  f.Float("imageIndex", a.imageIndex);
  f.Float("imageSpeed", a.imageSpeed);
  f.Int("speedType", a.speedType);
  f.String("text", a.text);
}

void ReadLayer(Fields& f, RoomLayerDescription& l) {
  f.String("name", l.name);
  f.Int("id", l.id);
  f.Int("type", l.type);
  f.Int("depth", l.depth);
  f.Bool("visible", l.visible);
  f.Float("xOffset", l.xOffset);
  f.Float("yOffset", l.yOffset);
  f.Float("hSpeed", l.hSpeed);
  f.Float("vSpeed", l.vSpeed);
  f.Int("sprite", l.sprite);
  f.Bool("hTiled", l.hTiled);
  f.Bool("vTiled", l.vTiled);
  f.Bool("stretch", l.stretch);
  f.Colour("colour", l.colour);
  f.Ints("instances", l.instances);
  f.Objects("assets", l.assets, ReadAsset);
  f.Int("tileset", l.tileset);
  f.Int("tilesWide", l.tilesWide);
  f.Int("tilesHigh", l.tilesHigh);
  std::vector<int32_t> cells;
  f.Ints("cells", cells);
  l.cells.assign(cells.begin(), cells.end());
}

void ReadRoom(Fields& f, RoomDescription& r) {
  f.String("name", r.name);
  f.String("caption", r.caption);
  f.Int("width", r.width);
  f.Int("height", r.height);
  f.Int("speed", r.speed);
  f.Bool("persistent", r.persistent);
  f.String("creationCode", r.creationCode);
  f.Bool("viewsEnabled", r.viewsEnabled);
  f.Bool("clearViewBackground", r.clearViewBackground);
  f.Bool("clearDisplayBuffer", r.clearDisplayBuffer);
  f.Objects("views", r.views, ReadView);
  f.Objects("instances", r.instances, ReadInstance);
  f.Objects("layers", r.layers, ReadLayer);
  f.Ints("sequences", r.sequences);
}

}  // namespace

bool ParseRoomDescriptions(json_object* array, std::vector<RoomDescription>& out, std::string& error) {
  if (!json_object_is_type(array, json_type_array)) {
    error = "not an array";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(array); ++i) {
    json_object* item = json_object_array_get_idx(array, i);
    const std::string context = "[" + std::to_string(i) + "]";
    if (!json_object_is_type(item, json_type_object)) {
      error = context + ": not an object";
      return false;
    }
    Fields fields(item, context, error);
    out.emplace_back();
    ReadRoom(fields, out.back());
    if (!fields.Ok()) return false;
    if (out.back().name.empty()) {
      error = context + ": a room needs a name";
      return false;
    }
  }
  return true;
}

}  // namespace datafile
