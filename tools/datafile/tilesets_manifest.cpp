// The tile sets of a manifest (see tilesets_manifest.h).
#include "tools/datafile/tilesets_manifest.h"

namespace datafile {

namespace {

json_object* Member(json_object* object, const char* key) {
  json_object* value = nullptr;
  return json_object_object_get_ex(object, key, &value) ? value : nullptr;
}

// An optional integer member; false (with `error`) when present but not an integer.
template <typename T>
bool OptionalInt(json_object* entry, const char* key, T& out, const std::string& where, std::string& error) {
  json_object* value = Member(entry, key);
  if (!value) return true;
  if (!json_object_is_type(value, json_type_int)) {
    error = where + ": \"" + key + "\" must be an integer";
    return false;
  }
  out = static_cast<T>(json_object_get_int64(value));
  return true;
}

bool ParseTileset(json_object* entry, const std::string& where, TilesetDescription& t, std::string& error) {
  json_object* name = Member(entry, "name");
  if (!name || !json_object_is_type(name, json_type_string)) {
    error = where + ": \"name\" must be a string";
    return false;
  }
  t.name = json_object_get_string(name);
  json_object* image = Member(entry, "image");
  if (image && !json_object_is_type(image, json_type_string)) {
    error = where + ": \"image\" must be a string";
    return false;
  }
  if (image) t.image = json_object_get_string(image);
  json_object* preload = Member(entry, "preload");
  t.preload = preload && json_object_get_boolean(preload);
  if (!OptionalInt(entry, "tileWidth", t.tileWidth, where, error) ||
      !OptionalInt(entry, "tileHeight", t.tileHeight, where, error) ||
      !OptionalInt(entry, "separatorX", t.horizontalSeparator, where, error) ||
      !OptionalInt(entry, "separatorY", t.verticalSeparator, where, error) ||
      !OptionalInt(entry, "borderX", t.borderX, where, error) || !OptionalInt(entry, "borderY", t.borderY, where, error) ||
      !OptionalInt(entry, "columns", t.columns, where, error) ||
      !OptionalInt(entry, "tileCount", t.tileCount, where, error) ||
      !OptionalInt(entry, "framesPerTile", t.framesPerTile, where, error) ||
      !OptionalInt(entry, "sprite", t.spriteIndex, where, error) ||
      !OptionalInt(entry, "frameLengthMicroseconds", t.frameLengthMicroseconds, where, error))
    return false;
  if (t.tileCount < 0 || t.framesPerTile < 0 || t.tileWidth < 0 || t.tileHeight < 0) {
    error = where + ": sizes and counts may not be negative";
    return false;
  }
  json_object* frames = Member(entry, "frames");
  if (frames && !json_object_is_type(frames, json_type_array)) {
    error = where + ": \"frames\" must be an array of tile numbers";
    return false;
  }
  for (size_t i = 0; frames && i < json_object_array_length(frames); ++i) {
    json_object* frame = json_object_array_get_idx(frames, i);
    if (!json_object_is_type(frame, json_type_int)) {
      error = where + ": \"frames\" must be an array of tile numbers";
      return false;
    }
    t.frames.push_back(static_cast<uint32_t>(json_object_get_int64(frame)));
  }
  return true;
}

}  // namespace

bool ParseTilesets(json_object* root, GameDescription& out, std::string& error) {
  json_object* list = Member(root, "tilesets");
  if (!list) return true;
  if (!json_object_is_type(list, json_type_array)) {
    error = "\"tilesets\" must be an array";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    TilesetDescription tileset;
    if (!ParseTileset(json_object_array_get_idx(list, i), "tilesets entry " + std::to_string(i), tileset, error))
      return false;
    out.tilesets.push_back(std::move(tileset));
  }
  return true;
}

}  // namespace datafile
